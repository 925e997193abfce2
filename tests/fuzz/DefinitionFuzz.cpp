// Any bytes as a definition file: reading never crashes, and what was read
// survives writing, and showing as text, unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"

using namespace brugwerk;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view content(reinterpret_cast<const char*>(data), size);
    TImportDefinitieContainer read;
    try {
        read = ParseImportDefinition(content);
    } catch (const DefinitionFormatError&) {
        return 0;
    } catch (const DefinitionRefusedError&) {
        return 0;   // a first row below 1
    }
    // Writing keeps every text (at most 255 Windows-1252 characters already)
    // and brings the flags to 0/1.
    std::string written = EncodeImportDefinition(read.ModeName, read.Action, read.FirstRow, read.Rows);
    if (written.size() != DefinitionHeaderSize + read.Rows.size() * DefinitionRowSize) std::abort();
    TImportDefinitieContainer again = ParseImportDefinition(written);
    if (again.ModeName != read.ModeName || again.Action != read.Action || again.FirstRow != read.FirstRow ||
        again.Rows.size() != read.Rows.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < read.Rows.size(); ++i) {
        TImportDefinitieRegel expected = read.Rows[i];
        expected.VERPLICHT = expected.VERPLICHT == 1 ? 1 : 0;
        expected.VRIJVELD = expected.VRIJVELD == 1 ? 1 : 0;
        if (!(again.Rows[i] == expected)) std::abort();
    }
    // The text form gives the same definition and the same bytes back.
    TImportDefinitieContainer fromText = ParseDefinitionText(FormatDefinitionText(again));
    if (EncodeImportDefinition(fromText.ModeName, fromText.Action, fromText.FirstRow, fromText.Rows) != written) {
        std::abort();
    }
    TMappingTable mapping;
    BuildMappingTable(again, mapping);
    if (mapping.Rows.size() != again.Rows.size()) std::abort();
    return 0;
}
