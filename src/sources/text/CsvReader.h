// Reading a delimited text file into the source grid.
//
// Every line is a record, the first one too; empty lines are skipped. A
// value that starts with '"' is quoted: it may hold delimiters, line breaks
// and doubled quotes, and ends at the next single quote, which must be
// followed by a delimiter, a line break or the end of the file. A quote
// elsewhere in a value is an ordinary character. Nothing is trimmed.
//
// A quote that is never closed, or closed with text after it, would make the
// rest of the file (or of the next quoted value) one value and lose the rows
// in it without a trace; such a file is refused, naming the row.
//
// Text is UTF-8 (a byte order mark is dropped); a byte that is not part of
// valid UTF-8 is read as a Windows-1252 character, so a file in that code
// page reads as well as a UTF-8 file with a few stray bytes. The first row
// with such a byte gets a warning. Control characters other than tab and
// line breaks are removed from values (see AppendCellText).
#pragma once

#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "sources/ReadLimits.h"
#include "sources/SheetData.h"
#include "sources/SourceFileError.h"

#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

// ';' for code 1, ',' for code 2, a tab for any other code.
char CsvDelimiter(int code);

// The values of a delimited text as sheet cells (record r is row r), only
// the first `columns` values of each record. Columns: the last column with a
// value in any record, at least 1, so trailing columns that are empty
// everywhere are dropped.
struct TCsvTable {
    TSheetData Sheet;
    int Rows = 0;
    int Columns = 1;
    std::vector<TSourceWarning> Warnings;
};

// Parses text in memory (raw file bytes; the encoding is decided here).
// Throws SourceFileError: UnclosedQuote or TextAfterQuote for broken quoting,
// TooLarge past the cell limit, TooMuchText past the text limit.
TCsvTable ParseCsv(std::string_view bytes, char delimiter, int columns, const TReadLimits& limits,
                   const std::string& displayName);

// Reads the file and fills the grid: records + 1 rows, Columns + 1 columns,
// letters in row 0 (also appended to `columnList` when given), row numbers
// in column 0. The grid's old content is replaced. Warnings are appended to
// `warnings` when it is given. Throws SourceFileError: CannotReadText when
// the file cannot be read, FileTooLarge past the part-size limit, and what
// ParseCsv throws.
void LoadCsvFile(TSourceGrid& grid, const std::string& path, int delimiterCode, int columns,
                 const TColumnLetters& letters, std::vector<std::string>* columnList,
                 const TReadLimits& limits, std::vector<TSourceWarning>* warnings = nullptr);

}  // namespace brugwerk
