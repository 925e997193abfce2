/*
 * Checks the import definition file format end to end: small helpers assemble the exact bytes of
 * headers and rows, files go through ReadImportDefinition and WriteImportDefinition, and the
 * results are compared field by field or byte by byte. A file with a marker has a 268-byte header
 * (marker, mode name, action with three padding bytes, first row) followed by 1026-byte rows. The
 * layout without a marker has a 264-byte header and 770-byte rows without a default value. Writes
 * go through a temporary file that replaces the target as a whole, and several tests check that
 * nothing of it is left behind.
 */
#include "sources/definition/ImportDefinition.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/ColumnLetters.h"
#include "support/TempFolder.h"

namespace brugwerk {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Raw bytes of definition files, put together the way the Windows program
// lays them out.
std::string Int32Bytes(std::int32_t value) {
    // Bytes are emitted low byte first, so 5 becomes 05 00 00 00 and -1 becomes four FF bytes;
    // going through the unsigned type keeps the shifts well defined for negative values.
    auto bits = static_cast<std::uint32_t>(value);
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return bytes;
}

// A short text of Windows-1252 bytes, zero-padded like the writer pads.
std::string ShortText(const std::string& cp1252) {
    // Fixed 256 bytes: one length byte, then the text, then zeros. The input may be at most 255
    // bytes, because its length must fit in the first byte.
    std::string bytes(256, '\0');
    bytes[0] = static_cast<char>(cp1252.size());
    bytes.replace(1, cp1252.size(), cp1252);
    return bytes;
}

// 4 + 256 + 1 + 3 + 4 = 268 bytes, the header size the tests check file sizes against.
std::string Header(std::int32_t marker, const std::string& mode, std::uint8_t action, std::int32_t firstRow) {
    return Int32Bytes(marker) + ShortText(mode) + static_cast<char>(action) + std::string(3, '\0') +
           Int32Bytes(firstRow);
}

// The same header without the leading marker: 256 + 1 + 3 + 4 = 264 bytes.
std::string Version1Header(const std::string& mode, std::uint8_t action, std::int32_t firstRow) {
    return ShortText(mode) + static_cast<char>(action) + std::string(3, '\0') + Int32Bytes(firstRow);
}

std::string Row(const std::string& saldoveld, const std::string& kolom, char verplicht, char vrijveld,
                const std::string& tabel, const std::string& standaard) {
    // Four short texts and two flag bytes: 4 × 256 + 2 = 1026 bytes per row.
    return ShortText(saldoveld) + ShortText(kolom) + verplicht + vrijveld + ShortText(tabel) + ShortText(standaard);
}

std::string Version1Row(const std::string& saldoveld, const std::string& kolom, char verplicht, char vrijveld,
                        const std::string& tabel) {
    // Without the default value text: 3 × 256 + 2 = 770 bytes per row.
    return ShortText(saldoveld) + ShortText(kolom) + verplicht + vrijveld + ShortText(tabel);
}

// Varies every field by index, so both the order and each field must survive a round trip. Rows 0,
// 3, 6 … have no column, odd rows are required, rows 0, 5, 10 … are free fields with a table, and
// rows 0, 4, 8 … have a default. The é and € exercise the Windows-1252 conversion.
TMappingTable MappingOf(int rows) {
    TMappingTable mapping;
    for (int i = 0; i < rows; ++i) {
        TMappingRow row;
        row.SALDOVELD = "Veld " + std::to_string(i) + " é";
        if (i % 3 != 0) {
            // The stored column index is i itself, matching the i-th entry of ColumnLetters.
            row.KOLOM = ColumnLetters()[static_cast<std::size_t>(i)];
            row.SOURCEFILECOLINDEX = i;
        }
        row.VERPLICHT = i % 2;
        row.VRIJVELD = i % 5 == 0 ? 1 : 0;
        if (row.VRIJVELD == 1) row.VRIJVELDTABEL = "RELATIE";
        if (i % 4 == 0) row.STANDAARDWAARDE = "vast € " + std::to_string(i);
        mapping.Append(row);
    }
    return mapping;
}

std::uintmax_t SizeOf(const std::string& path) { return std::filesystem::file_size(path); }

TEST(ImportDefinition, TwentyRowsReadBackInOrder) {
    TempFolder folder;
    std::string file = folder.File("debiteuren.imp");
    TMappingTable mapping = MappingOf(20);
    WriteImportDefinition(file, "Debiteuren", ActionAddOrModify, 2, mapping);

    // 268 + 20 × 1026 = 20788 bytes: the header and exactly twenty rows.
    EXPECT_EQ(SizeOf(file), 268u + 20u * 1026u);
    TImportDefinitieContainer definition = ReadImportDefinition(file);
    EXPECT_EQ(definition.Marker, 32323232);
    EXPECT_EQ(definition.ModeName, "Debiteuren");
    // ActionAddOrModify is stored and read back as 4.
    EXPECT_EQ(definition.Action, 4);
    EXPECT_EQ(definition.FirstRow, 2);
    EXPECT_EQ(definition.Rows, DefinitionRows(mapping));

    TMappingTable rebuilt;
    BuildMappingTable(definition, rebuilt);
    // For these rows, BuildMappingTable turns DefinitionRows back into the same mapping.
    EXPECT_EQ(rebuilt.Rows, mapping.Rows);
    // Nothing of the temporary file stays beside the definition.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(ImportDefinition, FewerRowsReplaceALongerFileAsAWhole) {
    TempFolder folder;
    std::string file = folder.File("def.imp");
    WriteImportDefinition(file, "Artikelen", ActionAddNew, 1, MappingOf(20));
    TMappingTable five = MappingOf(5);
    // The second, shorter write must truncate the file to 268 + 5 × 1026 = 5398 bytes, so no rows
    // of the first write are left at the end.
    WriteImportDefinition(file, "Relaties", ActionModifyExisting, 3, five);

    EXPECT_EQ(SizeOf(file), 268u + 5u * 1026u);
    TImportDefinitieContainer definition = ReadImportDefinition(file);
    EXPECT_EQ(definition.ModeName, "Relaties");
    EXPECT_EQ(definition.Rows, DefinitionRows(five));
}

TEST(ImportDefinition, TrailingPartialRowIsIgnored) {
    TempFolder folder;
    std::string file = folder.File("def.imp");
    // 500 bytes is less than one 1026-byte row, so the reader keeps only the complete row before
    // it.
    WriteFile(file, Header(32323232, "Artikelen", 1, 2) + Row("Artikelcode", "A", 1, 0, "", "") +
                        std::string(500, 'x'));
    ASSERT_EQ(SizeOf(file), 268u + 1026u + 500u);

    TImportDefinitieContainer definition = ReadImportDefinition(file);
    ASSERT_EQ(definition.Rows.size(), 1u);
    EXPECT_EQ(definition.Rows[0].SALDOVELD, "Artikelcode");
}

TEST(ImportDefinition, Version1IsSavedAgainAsVersion3WithEmptyDefaults) {
    TempFolder folder;
    std::string file = folder.File("oud.imp");
    // With no marker, the reader recognises the older layout and reports marker 0; these rows
    // carry no default value field.
    WriteFile(file, Version1Header("Relaties", 4, 7) + Version1Row("Relatienr.", "B", 1, 0, "") +
                        Version1Row("Branche", "", 0, 1, "RELATIE"));

    TImportDefinitieContainer definition = ReadImportDefinition(file);
    EXPECT_EQ(definition.Marker, 0);
    EXPECT_EQ(definition.ModeName, "Relaties");
    EXPECT_EQ(definition.Action, 4);
    EXPECT_EQ(definition.FirstRow, 7);
    // The missing defaults come back as empty strings.
    std::vector<TImportDefinitieRegel> expected{{"Relatienr.", "B", 1, 0, "", ""}, {"Branche", "", 0, 1, "RELATIE", ""}};
    EXPECT_EQ(definition.Rows, expected);

    // Writing the container back uses the marked layout: marker 32323232 and a zero-length default
    // text on each row.
    WriteImportDefinition(file, definition);
    EXPECT_EQ(ReadFile(file), Header(32323232, "Relaties", 4, 7) + Row("Relatienr.", "B", 1, 0, "", "") +
                                  Row("Branche", "", 0, 1, "RELATIE", ""));
}

TEST(ImportDefinition, ActionIsFilteredInVersion2Only) {
    struct Case {
        std::int32_t marker;
        std::uint8_t stored;
        std::uint8_t read;
    };
    // Only files marked 31313131 filter the action: 1 to 3 pass, while 0, 4 and 200 read as 0.
    // Files marked 32323232 and files without a marker keep the stored byte, even 9.
    const Case cases[] = {
        {31313131, 1, 1}, {31313131, 2, 2}, {31313131, 3, 3}, {31313131, 4, 0}, {31313131, 0, 0},
        {31313131, 200, 0}, {32323232, 4, 4}, {32323232, 9, 9}, {0, 4, 4},
    };
    TempFolder folder;
    std::string file = folder.File("def.imp");
    for (const Case& c : cases) {
        // Marker 0 in a case selects the layout without a marker, not a header whose marker field
        // is zero.
        std::string header = c.marker == 0 ? Version1Header("Artikelen", c.stored, 1)
                                           : Header(c.marker, "Artikelen", c.stored, 1);
        // Each case rewrites the same file with a header only, no rows.
        WriteFile(file, header);
        TImportDefinitieContainer definition = ReadImportDefinition(file);
        EXPECT_EQ(definition.Action, c.read) << "marker " << c.marker << ", stored " << int(c.stored);
        EXPECT_EQ(definition.ModeName, "Artikelen");
    }
}

TEST(ImportDefinition, WindowsFileReadsAndWritesBackByteForByte) {
    // The bytes are laid out as the Windows program writes them in Windows-1252, including a byte
    // that has no character there.
    const std::string windows =
        Header(32323232, "Factuuropdrachten meerdere regels", 1, 2) +
        Row("Straat \xDC", "C", 1, 0, "", "") +
        Row("Bedrag", "", 0, 0, "", "\x80 12,50 \x81") +
        Row("Vrij veld", "DZ", 0, 1, "REL_DEB", "caf\xE9");
    TempFolder folder;
    std::string file = folder.File("windows.imp");
    WriteFile(file, windows);

    TImportDefinitieContainer definition = ReadImportDefinition(file);
    ASSERT_EQ(definition.Rows.size(), 3u);
    EXPECT_EQ(definition.Rows[0].SALDOVELD, "Straat Ü");
    // The test expects 0x80 to read as € and the unassigned 0x81 to come through as U+0081, so
    // that writing can restore the same byte.
    EXPECT_EQ(definition.Rows[1].STANDAARDWAARDE, "€ 12,50 \u0081");
    EXPECT_EQ(definition.Rows[2].STANDAARDWAARDE, "café");

    // Both ways of writing: the container as read, and the mapping table the
    // command line builds from it.
    std::string again = folder.File("again.imp");
    WriteImportDefinition(again, definition);
    // Byte-for-byte equality also proves that the padding after each text is zeros.
    EXPECT_EQ(ReadFile(again), windows);
    TMappingTable mapping;
    BuildMappingTable(definition, mapping);
    WriteImportDefinition(again, definition.ModeName, definition.Action, definition.FirstRow, mapping);
    // The mapping-table path must reproduce the same bytes, so BuildMappingTable may not lose any
    // field of these rows.
    EXPECT_EQ(ReadFile(again), windows);
}

TEST(ImportDefinition, BytesAfterTheLengthAreIgnored) {
    std::string mode = ShortText("Artikelen");
    // Overwrites bytes 10 to 14, past the nine characters that the length byte counts.
    mode.replace(10, 5, "rest!");
    // The three padding bytes after the action are nonzero here and are skipped. The content is
    // exactly a 268-byte header with no rows.
    std::string content = Int32Bytes(32323232) + mode + '\x01' + "abc" + Int32Bytes(5);
    TImportDefinitieContainer definition = ParseImportDefinition(content);
    EXPECT_EQ(definition.ModeName, "Artikelen");
    EXPECT_EQ(definition.FirstRow, 5);
}

TEST(ImportDefinition, TextsAreCutTo255CharactersOfWindows1252) {
    // 300 characters is more than a short text can hold.
    std::vector<TImportDefinitieRegel> rows{{std::string(300, 'a'), "A", 1, 0, "", "é€" + std::string(300, 'b')}};
    std::string bytes = EncodeImportDefinition("Ω-mode", 1, 1, rows);
    TImportDefinitieContainer definition = ParseImportDefinition(bytes);
    // Ω has no Windows-1252 byte and becomes ?.
    EXPECT_EQ(definition.ModeName, "?-mode");
    ASSERT_EQ(definition.Rows.size(), 1u);
    EXPECT_EQ(definition.Rows[0].SALDOVELD, std::string(255, 'a'));
    // é and € take one byte each, which leaves 253 bytes for the b's within the 255-byte limit.
    EXPECT_EQ(definition.Rows[0].STANDAARDWAARDE, "é€" + std::string(253, 'b'));
}

TEST(ImportDefinition, UnreadableContentGivesTheEmptyDefinition) {
    // Each case is too short for the header its first bytes announce: 267 of 268 bytes, 100 bytes
    // of a marked header, and 263 of the 264-byte header without a marker.
    const std::string cases[] = {
        "",
        "abc",
        Int32Bytes(32323232),
        Header(32323232, "Artikelen", 1, 1).substr(0, 267),
        Header(31313131, "Artikelen", 1, 1).substr(0, 100),
        Version1Header("Artikelen", 1, 1).substr(0, 263),
    };
    TempFolder folder;
    std::string file = folder.File("kort.imp");
    for (const std::string& content : cases) {
        WriteFile(file, content);
        TImportDefinitieContainer definition = ReadImportDefinition(file);
        EXPECT_EQ(definition.Marker, 0) << content.size() << " bytes";
        EXPECT_EQ(definition.ModeName, "");
        EXPECT_EQ(definition.Action, 0);
        EXPECT_EQ(definition.FirstRow, 0);
        EXPECT_TRUE(definition.Rows.empty());
        // The file reader turns a format error into an empty container, while the parser raises
        // it.
        EXPECT_THROW(ParseImportDefinition(content), DefinitionFormatError);
    }
}

TEST(ImportDefinition, AFileThatCannotBeOpenedRaises) {
    TempFolder folder;
    std::string missing = folder.File("weg.imp");
    // The wording is checked exactly, including the reason taken from the file system.
    EXPECT_THAT([&] { ReadImportDefinition(missing); },
                testing::ThrowsMessage<std::runtime_error>(
                    "Het bestand " + missing + " kan niet geopend worden: het bestand of de map bestaat niet."));
    EXPECT_THAT([&] { ReadImportDefinition(folder.Path()); },
                testing::ThrowsMessage<std::runtime_error>(
                    "Het bestand " + folder.Path().string() + " kan niet geopend worden: het is een map."));
}

TEST(ImportDefinition, AFirstRowBelowOneIsRefusedOnReadingAndWriting) {
    TempFolder folder;
    // Zero, a negative value and the most negative int32 are each refused, with the value quoted
    // in the message.
    for (std::int32_t firstRow : {0, -1, INT32_MIN}) {
        SCOPED_TRACE(firstRow);
        const std::string message =
            "De eerste rij van een importdefinitie moet 1 of hoger zijn, niet " + std::to_string(firstRow) + ".";
        // An empty row list still gives a full header, so the reader gets as far as the first-row
        // check.
        WriteFile(folder.File("nul.imp"), EncodeImportDefinition("Relaties", 1, firstRow, {}));
        EXPECT_THAT([&] { ReadImportDefinition(folder.File("nul.imp")); },
                    testing::ThrowsMessage<DefinitionRefusedError>(message));
        EXPECT_THAT([&] { WriteImportDefinition(folder.File("nieuw.imp"), "Relaties", 1, firstRow, MappingOf(2)); },
                    testing::ThrowsMessage<DefinitionRefusedError>(message));
        // The refusal comes before any file is created.
        EXPECT_FALSE(std::filesystem::exists(folder.File("nieuw.imp")));
    }
}

TEST(ImportDefinition, AFileLargerThanADefinitionCanBeIsRefused) {
    TempFolder folder;
    std::string bytes = EncodeImportDefinition("Relaties", 1, 2, {});
    // One byte over the limit is refused by its size alone.
    bytes.resize(MaxDefinitionFileSize + 1, '\0');
    WriteFile(folder.File("groot.imp"), bytes);
    EXPECT_THAT([&] { ReadImportDefinition(folder.File("groot.imp")); },
                testing::ThrowsMessage<std::runtime_error>(
                    "Het bestand " + folder.File("groot.imp") + " is te groot (meer dan 4096 kB)."));
    bytes.resize(MaxDefinitionFileSize);
    WriteFile(folder.File("groot.imp"), bytes);
    // At the limit the file is still read. The trailing zero bytes form whole empty rows, and a
    // remainder smaller than a row is dropped.
    EXPECT_EQ(ReadImportDefinition(folder.File("groot.imp")).Rows.size(), (MaxDefinitionFileSize - 268) / 1026);
}

TEST(ImportDefinition, AFailedWriteRaisesAndLeavesNoTemporaryFile) {
    TempFolder folder;
    // The parent folder does not exist, so even the temporary file cannot be created.
    std::string nowhere = folder.File("geen-map/def.imp");
    EXPECT_THAT([&] { WriteImportDefinition(nowhere, "Artikelen", 1, 1, MappingOf(2)); },
                testing::ThrowsMessage<std::runtime_error>(
                    "Het bestand " + nowhere + " kan niet geschreven worden: het bestand of de map bestaat niet."));

    // A folder in the way of the target: the rename fails after the temporary
    // file was written; that file must be gone again.
    std::filesystem::create_directory(folder.File("bezet.imp"));
    // A nonempty folder cannot be replaced by a rename, so the failure comes after the temporary
    // file has been written.
    std::filesystem::create_directory(folder.File("bezet.imp/inhoud"));
    EXPECT_THROW(WriteImportDefinition(folder.File("bezet.imp"), "Artikelen", 1, 1, MappingOf(2)),
                 std::runtime_error);
    // Only the bezet.imp folder remains in the test folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()), 1);
}

TEST(ImportDefinition, MappingRowsFollowTheDefinitionRows) {
    TImportDefinitieContainer definition;
    definition.Rows = {
        {"Naam", "C", 1, 0, "GENEGEERD", ""},
        {"Land", "", 0, 0, "", "NL"},
        {"Kleur", "ZZ", 2, 1, "ARTIKEL", ""},
        {"Lang", std::string(25, 'X'), 0, 7, "VELDENDEFINITIES_TABEL", ""},
    };
    TMappingTable mapping;
    // An existing row shows that BuildMappingTable appends to the table instead of clearing it.
    mapping.Append({"A", "Bestaand", 0, 0, 0, "", ""});
    BuildMappingTable(definition, mapping);

    ASSERT_EQ(mapping.Rows.size(), 5u);
    // Column C becomes the zero-based index 2, and the table name is dropped because the row is
    // not a free field.
    EXPECT_EQ(mapping.Rows[1], (TMappingRow{"C", "Naam", 1, 2, 0, "", ""}));
    // Without a column there is no index at all, and the default value is kept.
    EXPECT_EQ(mapping.Rows[2], (TMappingRow{"", "Land", 0, std::nullopt, 0, "", "NL"}));
    // The test expects the required flag 2 to become 0 and ZZ to get index -1; the free-field
    // table is kept.
    EXPECT_EQ(mapping.Rows[3], (TMappingRow{"ZZ", "Kleur", 0, -1, 1, "ARTIKEL", ""}));
    // The column text is cut to 20 characters, and a free-field flag of 7 counts as not free, so
    // its table is dropped.
    EXPECT_EQ(mapping.Rows[4], (TMappingRow{std::string(20, 'X'), "Lang", 0, -1, 0, "", ""}));
}

}  // namespace
}  // namespace brugwerk
