// Feeds arbitrary bytes to the delimited-text reader. The first byte picks
// the delimiter code and the number of columns, the rest is the file.
// Every failure must be a SourceFileError.
#include "sources/text/CsvReader.h"
#include "sources/SourceFileError.h"
#include "engine/TextEncoding.h"

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brugwerk;
    if (size == 0) return 0;
    int delimiterCode = data[0] % 3 + 1;
    int columns = data[0] / 3 % 40;   // 0 is taken as 1
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    TReadLimits limits;
    limits.MaxCells = 200000;
    try {
        TCsvTable table = ParseCsv(bytes, CsvDelimiter(delimiterCode), columns, limits, "fuzz.csv");
        if (table.Columns < 1 || table.Columns > std::max(columns, 1)) __builtin_trap();
        for (const TSheetCell& cell : table.Sheet.Cells) {
            if (cell.Row < 1 || cell.Row > table.Rows || cell.Column < 1 || cell.Column > table.Columns) {
                __builtin_trap();
            }
            // Values are valid UTF-8 without control characters but tab and line breaks.
            const std::string_view text = table.Sheet.TextOf(cell);
            if (text.empty() || !base::IsValidUtf8(text)) __builtin_trap();
            for (char c : text) {
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') __builtin_trap();
            }
        }
    } catch (const SourceFileError&) {
    }
    return 0;
}
