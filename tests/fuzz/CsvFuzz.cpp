// Feeds arbitrary bytes to the delimited-text reader. The first byte picks
// the delimiter code and the number of columns, the rest is the file.
// Every failure must be a SourceFileError.
#include "sources/text/CsvReader.h"
#include "sources/SourceFileError.h"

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
        if (table.Columns < 1) __builtin_trap();
        for (const auto& record : table.Records) {
            if (record.size() != static_cast<std::size_t>(table.Columns)) __builtin_trap();
        }
    } catch (const SourceFileError&) {
    }
    return 0;
}
