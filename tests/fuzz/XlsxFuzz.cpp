// Feeds arbitrary bytes to the .xlsx reader: list the worksheets, read the
// first into sheet data and that into a grid. Every failure must be a
// SourceFileError; anything else (a crash, a sanitizer report, another
// exception, a hang) is a finding.
//
// An input that starts with "PK" is the workbook itself. Any other input is
// XML: the worksheet, then after a NUL byte the shared strings and after a
// second NUL the styles. It is wrapped into a workbook whose parts are
// stored, not deflated, so that mutations reach the XML handlers instead of
// breaking the compressed data.
#include "engine/ColumnLetters.h"
#include "engine/ImportRecords.h"
#include "sources/SourceFileError.h"
#include "sources/WorkbookGrid.h"
#include "sources/workbook/XlsxReader.h"
#include "sources/workbook/ZipArchive.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The zip checksum (CRC-32, polynomial 0xEDB88320).
unsigned long Crc32(const std::string& data) {
    unsigned long crc = 0xFFFFFFFFul;
    for (unsigned char byte : data) {
        crc ^= byte;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1ul)));
    }
    return crc ^ 0xFFFFFFFFul;
}

void Put16(std::string& out, unsigned value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned long value) {
    Put16(out, static_cast<unsigned>(value & 0xFFFF));
    Put16(out, static_cast<unsigned>((value >> 16) & 0xFFFF));
}

// A zip of stored parts, written by hand.
std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& parts) {
    std::string zip;
    std::string directory;
    for (const auto& [name, content] : parts) {
        unsigned long crc = Crc32(content);
        unsigned long offset = zip.size();
        Put32(zip, 0x04034b50);
        Put16(zip, 20); Put16(zip, 0); Put16(zip, 0); Put16(zip, 0); Put16(zip, 0);
        Put32(zip, crc); Put32(zip, content.size()); Put32(zip, content.size());
        Put16(zip, static_cast<unsigned>(name.size())); Put16(zip, 0);
        zip += name;
        zip += content;

        Put32(directory, 0x02014b50);
        Put16(directory, 20); Put16(directory, 20); Put16(directory, 0); Put16(directory, 0);
        Put16(directory, 0); Put16(directory, 0);
        Put32(directory, crc); Put32(directory, content.size()); Put32(directory, content.size());
        Put16(directory, static_cast<unsigned>(name.size()));
        Put16(directory, 0); Put16(directory, 0); Put16(directory, 0); Put16(directory, 0);
        Put32(directory, 0); Put32(directory, offset);
        directory += name;
    }
    unsigned long directoryOffset = zip.size();
    zip += directory;
    Put32(zip, 0x06054b50);
    Put16(zip, 0); Put16(zip, 0);
    Put16(zip, static_cast<unsigned>(parts.size())); Put16(zip, static_cast<unsigned>(parts.size()));
    Put32(zip, directory.size()); Put32(zip, directoryOffset);
    Put16(zip, 0);
    return zip;
}

std::string WorkbookAround(std::string_view input) {
    const std::string r = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    std::string_view sheet = input.substr(0, input.find('\0'));
    std::string_view rest = sheet.size() < input.size() ? input.substr(sheet.size() + 1) : std::string_view();
    std::string_view strings = rest.substr(0, rest.find('\0'));
    std::string_view styles = strings.size() < rest.size() ? rest.substr(strings.size() + 1) : std::string_view();
    return StoredZip({
        {"_rels/.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + r +
                            "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"b\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships><Relationship Id=\"b\" Type=\"" + r + "/worksheet\" Target=\"sheet.xml\"/>"
         "<Relationship Id=\"c\" Type=\"" + r + "/sharedStrings\" Target=\"strings.xml\"/>"
         "<Relationship Id=\"d\" Type=\"" + r + "/styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/sheet.xml", std::string(sheet)},
        {"xl/strings.xml", std::string(strings)},
        {"xl/styles.xml", std::string(styles)},
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace brugwerk;
    TReadLimits limits;
    limits.MaxPartSize = 64u << 20;
    limits.RatioCheckFrom = 1u << 20;
    limits.MaxCells = 200000;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string wrapped;
    if (input.substr(0, 2) != "PK") {
        wrapped = WorkbookAround(input);
        input = wrapped;
    }
    try {
        ZipArchive archive = ZipArchive::OpenMemory(input, "fuzz.xlsx", limits);
        ListXlsxWorksheets(archive);
        TSheetReadOptions options;
        options.Limits = limits;
        TSheetData sheet = ReadXlsxWorksheet(archive, 1, options);
        TSourceGrid grid;
        FillGridFromSheet(std::move(sheet), grid, size % 2 == 0, ColumnLetters(), nullptr, nullptr, limits,
                          "fuzz.xlsx");
    } catch (const SourceFileError&) {
    }
    return 0;
}
