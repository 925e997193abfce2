// Feeds arbitrary bytes to the .xls reader (FreeXL reads from a file, so
// the input goes through a temporary file): list the worksheets and read
// the first. Every failure must be a SourceFileError.
#include "sources/SourceFileError.h"
#include "sources/workbook/XlsReader.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string TemporaryPath() {
    const char* folder = std::getenv("TMPDIR");
    return std::string(folder != nullptr ? folder : "/tmp") + "/brugwerk-fuzz-" + std::to_string(getpid()) + ".xls";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brugwerk;
    static const std::string path = TemporaryPath();
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    TSheetReadOptions options;
    options.Limits.MaxCells = 200000;
    try {
        ListXlsWorksheets(path);
        ReadXlsWorksheet(path, 1, options);
    } catch (const SourceFileError&) {
    }
    std::remove(path.c_str());
    return 0;
}
