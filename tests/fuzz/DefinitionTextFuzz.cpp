// Any bytes as definition text: reading never crashes, and text that reads
// becomes a definition whose text form reads back to the same definition.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"

using namespace brugwerk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TImportDefinitieContainer definition;
    try {
        definition = ParseDefinitionText(text);
    } catch (const DefinitionTextError&) {
        return 0;
    }
    std::string bytes = EncodeImportDefinition(definition.ModeName, definition.Action, definition.FirstRow,
                                               definition.Rows);
    TImportDefinitieContainer read = ParseImportDefinition(bytes);
    std::string shown = FormatDefinitionText(read);
    TImportDefinitieContainer again = ParseDefinitionText(shown);
    if (again.ModeName != definition.ModeName || again.Action != definition.Action ||
        again.FirstRow != definition.FirstRow || again.Rows != definition.Rows) {
        std::abort();
    }
    if (FormatDefinitionText(again) != shown) std::abort();
    return 0;
}
