/*
 * Splits raw delimited text into records and values and loads them into the source grid. ParseCsv
 * walks the bytes once and hands each value to a CsvCells helper, which keeps only the first
 * `columns` values of a record and checks the cell limit. CsvCells repairs text that is not UTF-8
 * and adds each kept, non-empty value to the table's TSheetData. LoadCsvFile reads the whole file
 * under the part-size limit and parses it. It then rebuilds the grid with column letters in row 0,
 * row numbers in column 0, and the parsed cells placed by offset into the adopted text.
 */
#include "sources/text/CsvReader.h"

#include "engine/TextEncoding.h"
#include "sources/WorkbookGrid.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace brugwerk {

namespace {

// Gathers the values of the records into sheet cells.
class CsvCells {
public:
    // Holds references to the limits, name and table, so it must not outlive the ParseCsv call
    // that creates it.
    CsvCells(int columns, const TReadLimits& limits, const std::string& displayName, TCsvTable& table)
        : columns_(columns), limits_(limits), displayName_(displayName), table_(table) {}

    // Rows counts finished records, so the record being read is row Rows + 1: after two records,
    // values go to row 3.
    int Row() const { return table_.Rows + 1; }
    // Whether the value being read is kept (the first `columns` are).
    bool Keeping() const { return field_ < columns_; }
    std::string& Value() { return value_; }

    // Ends the current value, whether or not it is kept, so field_ always counts every delimiter
    // seen in the record. Empty values add no cell but still advance the column.
    void EndValue() {
        if (Keeping() && !value_.empty()) {
            if (IsValidUtf8(value_)) {
                table_.Sheet.Add(Row(), field_ + 1, value_, limits_, displayName_);
            } else {
                // Only the first row with bad bytes gets a warning; later ones are converted
                // silently.
                if (table_.Warnings.empty()) table_.Warnings.push_back({Row(), SourceMessages::NotUtf8(displayName_)});
                table_.Sheet.Add(Row(), field_ + 1, Utf8OrWindows1252ToUtf8(value_), limits_, displayName_);
            }
        }
        value_.clear();
        ++field_;
    }

    // Also flushes the record's last value, which no delimiter ended.
    void EndRecord() {
        EndValue();
        ++table_.Rows;
        field_ = 0;
        // Every record takes `columns` cells in the grid, filled or not.
        if (static_cast<std::uint64_t>(table_.Rows) * static_cast<std::uint64_t>(columns_) > limits_.MaxCells) {
            throw SourceFileError(SourceMessages::TooLarge(displayName_, table_.Rows, columns_));
        }
    }

private:
    int columns_;
    const TReadLimits& limits_;
    const std::string& displayName_;
    TCsvTable& table_;
    int field_ = 0;
    std::string value_;
};

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

}  // namespace

// Any code other than 1 or 2, including 0 or negative codes, gives a tab.
char CsvDelimiter(int code) {
    if (code == 1) return ';';
    if (code == 2) return ',';
    return '\t';
}

TCsvTable ParseCsv(std::string_view bytes, char delimiter, int columns, const TReadLimits& limits,
                   const std::string& displayName) {
    // A non-positive column count still keeps one column, so CsvCells never keeps nothing.
    if (columns < 1) columns = 1;
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    // Only a byte order mark at the very start is dropped; one later in the text stays in the
    // value.
    if (bytes.substr(0, Bom.size()) == Bom) bytes.remove_prefix(Bom.size());

    TCsvTable table;
    CsvCells cells(columns, limits, displayName, table);
    const std::size_t size = bytes.size();
    std::size_t at = 0;
    bool recordBegun = false;
    bool valueBegun = false;
    while (at < size) {
        const char c = bytes[at];
        // Line breaks before any value are skipped. This also absorbs the '\n' of a "\r\n" pair:
        // '\r' ends the record, and the '\n' then meets recordBegun == false.
        if (!recordBegun && IsLineBreak(c)) {
            ++at;   // an empty line is no record
            continue;
        }
        recordBegun = true;
        if (c == delimiter) {
            cells.EndValue();
            valueBegun = false;
            ++at;
        } else if (IsLineBreak(c)) {
            cells.EndRecord();
            recordBegun = false;
            valueBegun = false;
            ++at;
        } else if (c == '"' && !valueBegun) {
            // A quoted value: up to the next quote that is not doubled.
            valueBegun = true;
            ++at;
            for (;;) {
                // Searches for the next quote directly instead of stepping byte by byte;
                // delimiters and line breaks inside the quotes are copied unchanged.
                const void* found = std::memchr(bytes.data() + at, '"', size - at);
                if (found == nullptr) throw SourceFileError(SourceMessages::UnclosedQuote(displayName, cells.Row()));
                const std::size_t quote = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
                if (cells.Keeping()) cells.Value().append(bytes.substr(at, quote - at));
                at = quote + 1;
                // A doubled quote yields one '"' and the search goes on: "a""b" gives a"b.
                if (at < size && bytes[at] == '"') {
                    if (cells.Keeping()) cells.Value() += '"';
                    ++at;
                    continue;
                }
                break;
            }
            // After the closing quote only a delimiter, a line break or the end may follow; "ab"c
            // is refused rather than read as ab"c.
            if (at < size && bytes[at] != delimiter && !IsLineBreak(bytes[at])) {
                throw SourceFileError(SourceMessages::TextAfterQuote(displayName, cells.Row()));
            }
        } else {
            // Unquoted text up to the next delimiter or line break.
            valueBegun = true;
            std::size_t end = at;
            while (end < size && bytes[end] != delimiter && !IsLineBreak(bytes[end])) ++end;
            // Dropped values, past `columns`, are scanned but not copied.
            if (cells.Keeping()) cells.Value().append(bytes.substr(at, end - at));
            at = end;
        }
    }
    // A last record without a trailing line break is still counted.
    if (recordBegun) cells.EndRecord();

    // The width is the highest column that received a cell, so a column that is empty in every
    // record adds nothing. A file with no values gets 1.
    table.Columns = std::max(table.Sheet.LastColumn, 1);
    table.Sheet.LastRow = table.Rows;
    return table;
}

void LoadCsvFile(TSourceGrid& grid, const std::string& path, int delimiterCode, int columns,
                 const TColumnLetters& letters, std::vector<std::string>* columnList,
                 const TReadLimits& limits, std::vector<TSourceWarning>* warnings) {
    // Opening at the end makes tellg give the file size, so the buffer can be sized before
    // reading.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw SourceFileError(SourceMessages::CannotReadText(path));
    std::streamoff size = in.tellg();
    if (size < 0) throw SourceFileError(SourceMessages::CannotReadText(path));
    // The size is checked before allocating, so a huge file is refused without reserving memory
    // for it.
    if (static_cast<std::uint64_t>(size) > limits.MaxPartSize) {
        throw SourceFileError(SourceMessages::FileTooLarge(path));
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // An empty file skips the read and parses as zero records.
    if (size > 0 && !in.read(bytes.data(), size)) throw SourceFileError(SourceMessages::CannotReadText(path));

    TCsvTable table = ParseCsv(bytes, CsvDelimiter(delimiterCode), columns, limits, path);
    // Releases the raw bytes before the grid is built; the parsed cells have their own text from
    // here on.
    bytes.clear();
    bytes.shrink_to_fit();

    const int rows = table.Rows;
    CheckGridSize(rows, table.Columns, limits, path);
    grid.Clear();
    // One extra row and column hold the letters and row numbers, which is why cells keep their
    // 1-based positions.
    grid.SetSize(table.Columns + 1, rows + 1);
    grid.AdoptText(std::move(table.Sheet.Text));
    WriteColumnLetters(grid, table.Columns, letters, columnList);
    for (int r = 1; r <= rows; ++r) grid.SetCell(0, r, std::to_string(r));
    // Each cell points into the text adopted just above by offset and length, so AdoptText must
    // come first.
    for (const TSheetCell& cell : table.Sheet.Cells) grid.PlaceCell(cell.Column, cell.Row, cell.Offset, cell.Length);
    if (warnings != nullptr) warnings->insert(warnings->end(), table.Warnings.begin(), table.Warnings.end());
}

}  // namespace brugwerk
