/*
 * Routes a source file to a reader by its name: names containing ".xls" go to the workbook path,
 * and names containing ".csv" go to the text reader. For a workbook, the first bytes, not the
 * name, choose between the zip-based reader and the FreeXL reader. Each of those readers returns a
 * TSheetData, which FillGridFromSheet then puts into the grid. TFileParser keeps no state, so its
 * members may be called in any order.
 */
#include "sources/FileParser.h"

#include "base/Text.h"
#include "engine/UserInterface.h"
#include "sources/CellText.h"
#include "sources/text/CsvReader.h"
#include "sources/SourceFileError.h"
#include "sources/WorkbookGrid.h"
#include "sources/workbook/XlsReader.h"
#include "sources/workbook/XlsxReader.h"
#include "sources/workbook/ZipArchive.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace brugwerk {

namespace {

// Number of columns read from a text file when the mode has no fields; a mode with 12 fields reads
// 12 columns instead.
constexpr int ColumnsWithoutMode = 100;

enum class WorkbookKind { Zip, Biff, Unknown };

// Workbooks are told apart by their first bytes, not by their name: an
// .xls that is really an .xlsx (or the other way round) still reads.
WorkbookKind KindOf(const std::string& path) {
    // Opening the file also serves as the existence check on the command line, where LoadFile
    // checks nothing first, so a missing workbook throws CannotOpen here.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw SourceFileError(SourceMessages::CannotOpen(path));
    unsigned char head[8] = {};
    std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // At least four bytes are required, so a file holding only "PK" is Unknown.
    if (n >= 4 && head[0] == 'P' && head[1] == 'K') return WorkbookKind::Zip;
    static const unsigned char Cfbf[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    // All eight bytes must match the Cfbf table, so a file shorter than eight bytes is Unknown.
    if (n == 8 && std::equal(head, head + 8, Cfbf)) return WorkbookKind::Biff;
    return WorkbookKind::Unknown;
}

void LoadWorkbook(TSourceGrid& grid, const std::string& fileName, int sheetNumber,
                  bool filterBlankRows, const TColumnLetters& letters,
                  std::vector<std::string>* columnList, TProgressBar* progressBar,
                  char decimalSeparator, const TReadLimits& limits) {
    TSheetReadOptions options;
    options.DecimalSeparator = decimalSeparator;
    options.Limits = limits;
    // Runs after every RowBlockSize rows the reader delivers, so the window keeps processing its
    // messages during a long read.
    options.OnBlock = [] { ProcessPendingMessages(); };

    TSheetData sheet;
    switch (KindOf(fileName)) {
    case WorkbookKind::Zip:
        sheet = ReadXlsxWorksheet(ZipArchive::OpenFile(fileName, limits), sheetNumber, options);
        break;
    case WorkbookKind::Biff:
        sheet = ReadXlsWorksheet(fileName, sheetNumber, options);
        break;
    case WorkbookKind::Unknown:
        throw SourceFileError(SourceMessages::NotAWorkbook(fileName));
    }
    // Moved, since FillGridFromSheet takes the sheet by value and hands its text block on to the
    // grid.
    FillGridFromSheet(std::move(sheet), grid, filterBlankRows, letters, columnList, progressBar,
                      limits, fileName);
}

}  // namespace

bool TFileParser::IsExcelFile(const std::string& fileName) {
    return base::LowerCaseAZ(fileName).find(".xls") != std::string::npos;
}

bool TFileParser::IsCsvFile(const std::string& fileName) {
    return base::LowerCaseAZ(fileName).find(".csv") != std::string::npos;
}

bool TFileParser::IsExcelInstalled() { return true; }

std::vector<std::string> TFileParser::ListWorksheets(const std::string& fileName) {
    switch (KindOf(fileName)) {
    case WorkbookKind::Zip:
        // ListWorksheets has no limits argument, so the archive is opened with the default
        // TReadLimits.
        return ListXlsxWorksheets(ZipArchive::OpenFile(fileName, TReadLimits()));
    case WorkbookKind::Biff:
        return ListXlsWorksheets(fileName);
    case WorkbookKind::Unknown:
        break;
    }
    throw SourceFileError(SourceMessages::NotAWorkbook(fileName));
}

void TFileParser::LoadFile(TSourceGrid& grid, const std::string& fileName, bool filterBlankRows,
                           int sheetOrDelimiter, const TMode& mode, const TColumnLetters& letters,
                           std::vector<std::string>* columnList, TProgressBar* progressBar,
                           std::string_view decimalSeparator, const TReadLimits& limits,
                           std::vector<TSourceWarning>* warnings) {
    // Only the interactive path checks existence first, so a missing file there gives a message
    // and an unchanged grid instead of an exception.
    if (progressBar != nullptr) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(fileName, error)) {
            ShowMessage("Het opgegeven bronbestand bestaat niet.");
            return;
        }
    }
    // Asked before IsCsvFile, so a name such as "data.xls.csv" is read as a workbook; on this path
    // sheetOrDelimiter is the 1-based sheet number.
    if (IsExcelFile(fileName)) {
        LoadWorkbook(grid, fileName, sheetOrDelimiter, filterBlankRows, letters, columnList,
                     progressBar, DecimalSeparatorOf(decimalSeparator), limits);
    } else if (IsCsvFile(fileName)) {
        // Here sheetOrDelimiter is the delimiter code; filterBlankRows and progressBar are not
        // passed to the text reader.
        int columns = mode.Fields.empty() ? ColumnsWithoutMode : static_cast<int>(mode.Fields.size());
        LoadCsvFile(grid, fileName, sheetOrDelimiter, columns, letters, columnList, limits, warnings);
    } else if (progressBar != nullptr) {
        ShowMessage("Het opgegeven bronbestand heeft een onbekend bestandsformaat.");
    }
}

}  // namespace brugwerk
