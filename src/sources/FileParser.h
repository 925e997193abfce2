// TFileParser turns a source file into the source grid: Excel workbooks
// (.xlsx through the built-in streaming reader, .xls through FreeXL) and
// delimited text (.csv through libcsv). It holds no state; every operation
// works on its arguments.
//
// The grid after loading: row count = data rows + 1, column count = data
// columns + 1; cell (0, r) = r; cell (c, 0) = the letter of column c for
// c = 1 .. min(columns, 130); cell (c, r) = the text of source row r,
// column c. How values become text: CellText.h.
#pragma once

#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "sources/ReadLimits.h"
#include "sources/SourceFileError.h"

#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

class TProgressBar;

class TFileParser {
public:
    TFileParser() = delete;

    // The lower-cased name contains ".xls" anywhere (so ".xlsx" and
    // "data.xls.csv" count).
    static bool IsExcelFile(const std::string& fileName);

    // The name contains ".csv" anywhere, without regard to case: a file
    // "DATA.CSV" is read like "data.csv" (IsExcelFile is asked first).
    static bool IsCsvFile(const std::string& fileName);

    // Always true: the workbook reader is part of the program.
    static bool IsExcelInstalled();

    // The workbook's worksheet names in workbook order. Throws
    // SourceFileError when the file cannot be read as a workbook.
    static std::vector<std::string> ListWorksheets(const std::string& fileName);

    // Reads the file into the grid.
    //  - With a progress bar (the main window): a missing file shows "Het
    //    opgegeven bronbestand bestaat niet." and a file of neither kind
    //    "Het opgegeven bronbestand heeft een onbekend bestandsformaat.",
    //    both through ShowMessage, leaving the grid unchanged. Without one
    //    (the command line) the existence is not checked here and a file of
    //    neither kind leaves the grid as it was, silently.
    //  - A workbook: worksheet `sheetOrDelimiter` (1-based), blank rows
    //    dropped when `filterBlankRows`; the progress bar runs from 0 to
    //    rows + 1 and the user interface processes its messages after every
    //    block of 1250 rows.
    //  - A text file: delimiter code `sheetOrDelimiter` (1 ';', 2 ',', else
    //    a tab); the mode's number of fields (100 when it has none) is the
    //    number of columns read. Blank-row filter and progress bar do not
    //    apply.
    //  - `columnList` (may be null) gets the letters of the labelled columns
    //    appended. `decimalSeparator` is the reading setting (its first
    //    character counts; empty: the system's, '.'). `warnings` (may be
    //    null) gets what the reader noticed without refusing the file.
    // Throws SourceFileError with the Dutch reason when the file cannot be
    // read (damaged, not what its name says, worksheet out of range, past
    // the limits); the grid may then be partly filled.
    static void LoadFile(TSourceGrid& grid, const std::string& fileName, bool filterBlankRows,
                         int sheetOrDelimiter, const TMode& mode, const TColumnLetters& letters,
                         std::vector<std::string>* columnList, TProgressBar* progressBar,
                         std::string_view decimalSeparator = {},
                         const TReadLimits& limits = TReadLimits(),
                         std::vector<TSourceWarning>* warnings = nullptr);
};

}  // namespace brugwerk
