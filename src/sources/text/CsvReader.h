// Reading a delimited text file with libcsv into the source grid.
//
// The file is UTF-8 when its bytes are valid UTF-8 (a byte order mark is
// dropped), otherwise Windows-1252. Every line is a record, the first one
// too; empty lines are skipped. Values may be quoted with '"'; a quoted
// value may hold delimiters, line breaks and doubled quotes. Nothing is
// trimmed.
#pragma once

#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "sources/ReadLimits.h"

#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

// ';' for code 1, ',' for code 2, a tab for any other code.
char CsvDelimiter(int code);

// The records of a delimited text, only their first `columns` values, with
// the trailing columns that are empty in every record dropped (at least one
// column remains: Columns >= 1).
struct TCsvTable {
    std::vector<std::vector<std::string>> Records;
    int Columns = 1;
};

// Parses text in memory (raw file bytes; the encoding is decided here).
// Throws SourceFileError (TooLarge) past the cell limit, CannotReadText
// when the parser fails.
TCsvTable ParseCsv(std::string_view bytes, char delimiter, int columns, const TReadLimits& limits,
                   const std::string& displayName);

// Reads the file and fills the grid: records + 1 rows, Columns + 1 columns,
// letters in row 0 (also appended to `columnList` when given), row numbers
// in column 0. The grid's old content is replaced. Throws SourceFileError:
// CannotReadText when the file cannot be read, TooLarge when it passes the
// part-size or cell limit.
void LoadCsvFile(TSourceGrid& grid, const std::string& path, int delimiterCode, int columns,
                 const TColumnLetters& letters, std::vector<std::string>* columnList,
                 const TReadLimits& limits);

}  // namespace brugwerk
