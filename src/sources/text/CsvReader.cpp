#include "sources/text/CsvReader.h"

#include "engine/TextEncoding.h"
#include "sources/SourceFileError.h"
#include "sources/WorkbookGrid.h"

#include <csv.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>

namespace brugwerk {

namespace {

struct CsvState {
    TCsvTable* table = nullptr;
    std::vector<std::string> record;
    int columns = 0;
    int field = 0;
    std::vector<bool> filled;
    std::uint64_t cells = 0;
    std::uint64_t maxCells = 0;
    bool tooLarge = false;
};

void OnField(void* data, std::size_t length, void* state) {
    auto* s = static_cast<CsvState*>(state);
    if (s->field < s->columns) {
        std::string& value = s->record[static_cast<std::size_t>(s->field)];
        if (length > 0) {
            value.assign(static_cast<const char*>(data), length);
            s->filled[static_cast<std::size_t>(s->field)] = true;
        }
    }
    ++s->field;
}

void OnRecord(int, void* state) {
    auto* s = static_cast<CsvState*>(state);
    s->cells += static_cast<std::uint64_t>(s->columns);
    if (s->cells > s->maxCells) s->tooLarge = true;
    if (!s->tooLarge) s->table->Records.push_back(std::move(s->record));
    s->record.assign(static_cast<std::size_t>(s->columns), std::string());
    s->field = 0;
}

// Keep blanks around unquoted values: nothing is trimmed.
int NeverSpace(unsigned char) { return 0; }

struct ParserDeleter {
    void operator()(csv_parser* parser) const {
        csv_free(parser);
        delete parser;
    }
};

}  // namespace

char CsvDelimiter(int code) {
    if (code == 1) return ';';
    if (code == 2) return ',';
    return '\t';
}

TCsvTable ParseCsv(std::string_view bytes, char delimiter, int columns, const TReadLimits& limits,
                   const std::string& displayName) {
    if (columns < 1) columns = 1;
    constexpr std::string_view Bom = "\xEF\xBB\xBF";
    std::string converted;
    if (bytes.substr(0, Bom.size()) == Bom) bytes.remove_prefix(Bom.size());
    if (!IsValidUtf8(bytes)) {
        converted = Windows1252ToUtf8(bytes);
        bytes = converted;
    }

    TCsvTable table;
    CsvState state;
    state.table = &table;
    state.columns = columns;
    state.record.assign(static_cast<std::size_t>(columns), std::string());
    state.filled.assign(static_cast<std::size_t>(columns), false);
    state.maxCells = limits.MaxCells;

    std::unique_ptr<csv_parser, ParserDeleter> parser(new csv_parser);
    if (csv_init(parser.get(), 0) != 0) throw std::bad_alloc();
    csv_set_delim(parser.get(), static_cast<unsigned char>(delimiter));
    csv_set_space_func(parser.get(), NeverSpace);

    // Parse in slices so that a file past the cell limit stops early.
    constexpr std::size_t Slice = 1 << 20;
    for (std::size_t at = 0; at < bytes.size() && !state.tooLarge; at += Slice) {
        std::size_t length = std::min(Slice, bytes.size() - at);
        if (csv_parse(parser.get(), bytes.data() + at, length, OnField, OnRecord, &state) != length) {
            throw SourceFileError(SourceMessages::CannotReadText(displayName));
        }
    }
    if (!state.tooLarge) csv_fini(parser.get(), OnField, OnRecord, &state);
    if (state.tooLarge) {
        throw SourceFileError(SourceMessages::TooLarge(
            displayName, static_cast<long long>(table.Records.size()) + 1, columns));
    }

    int kept = columns;
    while (kept > 1 && !state.filled[static_cast<std::size_t>(kept) - 1]) --kept;
    table.Columns = kept;
    for (std::vector<std::string>& record : table.Records) record.resize(static_cast<std::size_t>(kept));
    return table;
}

void LoadCsvFile(TSourceGrid& grid, const std::string& path, int delimiterCode, int columns,
                 const TColumnLetters& letters, std::vector<std::string>* columnList,
                 const TReadLimits& limits) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw SourceFileError(SourceMessages::CannotReadText(path));
    std::streamoff size = in.tellg();
    if (size < 0) throw SourceFileError(SourceMessages::CannotReadText(path));
    if (static_cast<std::uint64_t>(size) > limits.MaxPartSize) {
        throw SourceFileError(SourceMessages::FileTooLarge(path));
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (size > 0 && !in.read(bytes.data(), size)) throw SourceFileError(SourceMessages::CannotReadText(path));

    TCsvTable table = ParseCsv(bytes, CsvDelimiter(delimiterCode), columns, limits, path);
    bytes.clear();
    bytes.shrink_to_fit();

    const int rows = static_cast<int>(table.Records.size());
    CheckGridSize(rows, table.Columns, limits, path);
    grid.Clear();
    grid.SetSize(table.Columns + 1, rows + 1);
    WriteColumnLetters(grid, table.Columns, letters, columnList);
    for (int r = 1; r <= rows; ++r) {
        grid.SetCell(0, r, std::to_string(r));
        std::vector<std::string>& record = table.Records[static_cast<std::size_t>(r) - 1];
        for (int c = 1; c <= table.Columns; ++c) {
            grid.SetCell(c, r, std::move(record[static_cast<std::size_t>(c) - 1]));
        }
        record.clear();
        record.shrink_to_fit();
    }
}

}  // namespace brugwerk
