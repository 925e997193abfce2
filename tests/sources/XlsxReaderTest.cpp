#include "RawWorkbook.h"
#include "SourceTestSupport.h"

#include "sources/SourceFileError.h"
#include "support/TempFolder.h"
#include "support/Workbook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

std::string Inline(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

TEST(XlsxReader, InlineStringsAsOpenpyxlWritesThem) {
    // openpyxl's write-only mode: inline strings, no shared strings, no
    // styles, no dimension element.
    TempFolder folder;
    WriteZip(folder.File("openpyxl.xlsx"),
             MinimalWorkbook("<row r=\"1\">" + Inline("A1", "Naam") + Inline("B1", "Prijs") + "</row>"
                             "<row r=\"2\">" + Inline("A2", "Bout &amp; moer") +
                             "<c r=\"B2\" t=\"n\"><v>12.5</v></c></row>"
                             "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><r><t>vet</t></r><r><t xml:space=\"preserve\"> en schuin</t></r></is></c></row>"));
    TSourceGrid grid = LoadGrid(folder.File("openpyxl.xlsx"));
    ASSERT_EQ(grid.RowCount(), 4);
    ASSERT_EQ(grid.ColCount(), 3);
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("Naam", "Prijs"));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("Bout & moer", "12.5"));
    EXPECT_THAT(GridRow(grid, 3), ElementsAre("vet en schuin", ""));
}

TEST(XlsxReader, CellsAndRowsWithoutPositionFollowThePreviousOne) {
    TempFolder folder;
    WriteZip(folder.File("posities.xlsx"),
             MinimalWorkbook("<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>2</v></c></row>"
                             "<row r=\"4\"><c r=\"C4\"><v>3</v></c><c><v>4</v></c></row>"
                             "<row><c><v>5</v></c></row>"));
    TSourceGrid grid = LoadGrid(folder.File("posities.xlsx"));
    ASSERT_EQ(grid.RowCount(), 6);
    ASSERT_EQ(grid.ColCount(), 5);
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("a", "2", "", ""));
    EXPECT_THAT(GridRow(grid, 4), ElementsAre("", "", "3", "4"));
    EXPECT_THAT(GridRow(grid, 5), ElementsAre("5", "", "", ""));
}

TEST(XlsxReader, SharedStringsWithRunsPhoneticsAndEscapes) {
    TempFolder folder;
    std::string sharedStrings =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"3\" uniqueCount=\"3\">"
        "<si><t>eerste</t></si>"
        "<si><r><rPr><b/></rPr><t>rijk</t></r><r><t xml:space=\"preserve\"> tekst</t></r>"
        "<rPh sb=\"0\" eb=\"1\"><t>fonetisch</t></rPh></si>"
        "<si><t>regel_x000D_\nvolgende _x005F_x0041_</t></si></sst>";
    WriteZip(folder.File("gedeeld.xlsx"),
             MinimalWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                             "<c r=\"C1\" t=\"s\"><v>2</v></c></row>",
                             sharedStrings));
    EXPECT_THAT(GridRow(LoadGrid(folder.File("gedeeld.xlsx")), 1),
                ElementsAre("eerste", "rijk tekst", "regel\r\nvolgende _x0041_"));
}

TEST(XlsxReader, TypesFormulasAndDateStyles) {
    TempFolder folder;
    // Style 1: custom date format, 2: built-in date 14, 3: custom number
    // format, 4: built-in id redefined with a number format.
    std::string styles = StylesXml({0, 164, 14, 165, 22}, {{164, "d/m/yyyy"}, {165, "#,##0.00 &quot;st&quot;"}, {22, "0.0"}});
    std::string row =
        "<row r=\"1\">"
        "<c r=\"A1\" s=\"1\"><v>41639</v></c>"
        "<c r=\"B1\" s=\"2\"><v>41639.75</v></c>"
        "<c r=\"C1\" s=\"3\"><v>41639</v></c>"
        "<c r=\"D1\" s=\"4\"><v>41639</v></c>"
        "<c r=\"E1\" t=\"b\"><v>1</v></c>"
        "<c r=\"F1\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>"
        "<c r=\"G1\" t=\"str\"><f>A1&amp;\"x\"</f><v>41639x</v></c>"
        "<c r=\"H1\"><f>1+1</f></c>"                        // formula without a cached value
        "<c r=\"I1\" t=\"d\"><v>2013-12-31T08:09:10</v></c>"
        "<c r=\"J1\" s=\"99\"><v>7</v></c>"                 // a style the table lacks
        "<c r=\"K1\"><v>-1.25E-2</v></c>"
        "</row>";
    WriteZip(folder.File("typen.xlsx"), MinimalWorkbook(row, "", styles));
    EXPECT_THAT(GridRow(LoadGrid(folder.File("typen.xlsx"), false, 1, 0, ","), 1),
                ElementsAre("31-12-2013", "31-12-2013 18:00:00", "41639", "41639", "WAAR", "#DIV/0!",
                            "41639x", "", "31-12-2013 08:09:10", "7", "-0,0125"));

    WriteZip(folder.File("1904.xlsx"),
             MinimalWorkbook("<row r=\"1\"><c r=\"A1\" s=\"1\"><v>40177</v></c></row>", "", styles,
                             "<workbookPr date1904=\"1\"/>"));
    EXPECT_EQ(LoadGrid(folder.File("1904.xlsx")).Cell(1, 1), "31-12-2013");
}

TEST(XlsxReader, ChartSheetsAreNoWorksheets) {
    TempFolder folder;
    ZipParts parts = MinimalWorkbook("<row r=\"1\">" + Inline("A1", "data") + "</row>");
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    for (auto& [name, content] : parts) {
        if (name == "xl/workbook.xml") {
            content.replace(content.find("<sheet "), 0, "<sheet name=\"Grafiek\" sheetId=\"2\" r:id=\"rId9\"/>");
        } else if (name == "xl/_rels/workbook.xml.rels") {
            content.replace(content.find("</Relationships>"), 0,
                            "<Relationship Id=\"rId9\" Type=\"" + relationships +
                                "/chartsheet\" Target=\"/xl/chartsheets/sheet1.xml\"/>");
        }
    }
    WriteZip(folder.File("grafiek.xlsx"), parts);
    EXPECT_THAT(TFileParser::ListWorksheets(folder.File("grafiek.xlsx")), ElementsAre("Data"));
    EXPECT_EQ(LoadGrid(folder.File("grafiek.xlsx")).Cell(1, 1), "data");
}

// Bad files: each is refused with its message, never a crash or a hang.
class RefusedWorkbooks : public ::testing::Test {
protected:
    std::string Quoted(const std::string& name) { return "'" + folder.File(name) + "'"; }

    TempFolder folder;
};

TEST_F(RefusedWorkbooks, NotAZipOrNoWorkbook) {
    WriteFile(folder.File("tekst.xlsx"), "Dit is geen werkmap.\n");
    EXPECT_EQ(LoadError(folder.File("tekst.xlsx")), "Het bestand " + Quoted("tekst.xlsx") + " is geen geldige Excel-werkmap.");
    WriteZip(folder.File("zonder.xlsx"), {{"docProps/app.xml", "<Properties/>"}});
    EXPECT_EQ(LoadError(folder.File("zonder.xlsx")), "Het bestand " + Quoted("zonder.xlsx") + " is geen geldige Excel-werkmap.");
    EXPECT_THROW(TFileParser::ListWorksheets(folder.File("zonder.xlsx")), SourceFileError);
}

TEST_F(RefusedWorkbooks, ListedWorksheetWithoutItsPart) {
    ZipParts parts = MinimalWorkbook("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    std::erase_if(parts, [](const auto& part) { return part.first == "xl/worksheets/sheet1.xml"; });
    WriteZip(folder.File("zonderblad.xlsx"), parts);
    EXPECT_THAT(TFileParser::ListWorksheets(folder.File("zonderblad.xlsx")), ElementsAre("Data"));
    EXPECT_EQ(LoadError(folder.File("zonderblad.xlsx")), "Het bestand " + Quoted("zonderblad.xlsx") + " is beschadigd of onvolledig.");
}

TEST_F(RefusedWorkbooks, TruncatedAndCorruptZips) {
    WorksheetTable sheet{"Blad1", {}};
    for (int r = 1; r <= 400; ++r) sheet.Set(r, 1, TextCell("waarde " + std::to_string(r * 7919 % 1000)));
    WriteWorkbook(folder.File("goed.xlsx"), {sheet});
    std::string good = ReadFile(folder.File("goed.xlsx"));

    WriteFile(folder.File("afgebroken.xlsx"), good.substr(0, good.size() / 2));
    EXPECT_EQ(LoadError(folder.File("afgebroken.xlsx")), "Het bestand " + Quoted("afgebroken.xlsx") + " is beschadigd of onvolledig.");

    // Damage the compressed data of every part but keep the directory.
    std::string corrupt = good;
    for (std::size_t at = 0; at + 200 < corrupt.size(); at += 97) {
        if (corrupt.compare(at, 4, "PK\3\4") != 0 && corrupt.compare(at, 4, "PK\1\2") != 0) corrupt[at + 60] ^= 0x55;
    }
    std::size_t directory = good.find("PK\1\2");
    corrupt.replace(directory, std::string::npos, good.substr(directory));
    WriteFile(folder.File("kapot.xlsx"), corrupt);
    EXPECT_EQ(LoadError(folder.File("kapot.xlsx")), "Het bestand " + Quoted("kapot.xlsx") + " is beschadigd of onvolledig.");
}

TEST_F(RefusedWorkbooks, PartsThatInflateTooFar) {
    // 4 MiB of one character deflates to a few kB: a ratio far past the limit.
    std::string filler(4 << 20, ' ');
    WriteZip(folder.File("bom.xlsx"), MinimalWorkbook(filler));
    TReadLimits limits;
    limits.RatioCheckFrom = 1 << 20;
    EXPECT_EQ(LoadError(folder.File("bom.xlsx"), 1, limits),
              "Het bestand " + Quoted("bom.xlsx") +
                  " wordt niet ingelezen: het onderdeel xl/worksheets/sheet1.xml is uitgepakt te groot.");
    limits = TReadLimits();
    limits.MaxPartSize = 1 << 20;
    EXPECT_EQ(LoadError(folder.File("bom.xlsx"), 1, limits),
              "Het bestand " + Quoted("bom.xlsx") +
                  " wordt niet ingelezen: het onderdeel xl/worksheets/sheet1.xml is uitgepakt te groot.");
    // With the default limits the same file reads.
    EXPECT_EQ(LoadGrid(folder.File("bom.xlsx")).RowCount(), 2);
}

TEST_F(RefusedWorkbooks, DeclaredSizeSmallerThanTheContent) {
    // A part whose headers claim 10 bytes but that inflates to far more.
    WriteZip(folder.File("liegt.xlsx"), MinimalWorkbook(std::string(100000, ' ')));
    std::string zip = ReadFile(folder.File("liegt.xlsx"));
    const std::string name = "xl/worksheets/sheet1.xml";
    for (std::string signature : {std::string("PK\3\4", 4), std::string("PK\1\2", 4)}) {
        std::size_t nameOffset = signature[2] == 3 ? 30 : 46;
        std::size_t sizeOffset = signature[2] == 3 ? 22 : 24;
        for (std::size_t at = zip.find(signature); at != std::string::npos; at = zip.find(signature, at + 4)) {
            if (zip.compare(at + nameOffset, name.size(), name) == 0) {
                zip[at + sizeOffset] = 10;
                for (int i = 1; i < 4; ++i) zip[at + sizeOffset + i] = 0;
            }
        }
    }
    WriteFile(folder.File("liegt.xlsx"), zip);
    EXPECT_EQ(LoadError(folder.File("liegt.xlsx")), "Het bestand " + Quoted("liegt.xlsx") + " is beschadigd of onvolledig.");
}

TEST_F(RefusedWorkbooks, DoctypeAndEntityDeclarations) {
    const std::string laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">]>"
        "<sst><si><t>&b;</t></si></sst>";
    WriteZip(folder.File("entiteit.xlsx"), MinimalWorkbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>", laughs));
    EXPECT_EQ(LoadError(folder.File("entiteit.xlsx")),
              "Het bestand " + Quoted("entiteit.xlsx") + " wordt niet ingelezen: het bevat een DTD of entiteitsdefinitie.");

    ZipParts parts = MinimalWorkbook("");
    for (auto& [name, content] : parts) {
        if (name == "xl/worksheets/sheet1.xml") {
            content = "<?xml version=\"1.0\"?><!DOCTYPE worksheet SYSTEM \"file:///etc/passwd\"><worksheet/>";
        }
    }
    WriteZip(folder.File("doctype.xlsx"), parts);
    EXPECT_EQ(LoadError(folder.File("doctype.xlsx")),
              "Het bestand " + Quoted("doctype.xlsx") + " wordt niet ingelezen: het bevat een DTD of entiteitsdefinitie.");
}

TEST_F(RefusedWorkbooks, BadReferencesInsideTheSheet) {
    struct Case { std::string sheetData; std::string reason; };
    const std::string sst = "<sst><si><t>een</t></si></sst>";
    const Case cases[] = {
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>", "beschadigd: gedeelde tekst 5 bestaat niet."},
        {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>-1</v></c></row>", "beschadigd: gedeelde tekst -1 bestaat niet."},
        {"<row r=\"1048577\"><c><v>1</v></c></row>", "beschadigd: cel rij 1048577 ligt buiten het bereik van een werkblad."},
        {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>", "beschadigd: cel XFE1 ligt buiten het bereik van een werkblad."},
        {"<row r=\"1\"><c r=\"A0\"><v>1</v></c></row>", "beschadigd: cel A0 ligt buiten het bereik van een werkblad."},
        {"<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>",
         "beschadigd: cel rij 1 kolom 16385 ligt buiten het bereik van een werkblad."},
        {"<row r=\"1\"><c r=\"A1\"><v>1</v></row>", "beschadigd of onvolledig."},
    };
    for (const Case& c : cases) {
        WriteZip(folder.File("cel.xlsx"), MinimalWorkbook(c.sheetData, sst));
        EXPECT_EQ(LoadError(folder.File("cel.xlsx")), "Het bestand " + Quoted("cel.xlsx") + " is " + c.reason)
            << c.sheetData;
    }
}

TEST_F(RefusedWorkbooks, GridPastTheCellLimit) {
    WriteZip(folder.File("ver.xlsx"), MinimalWorkbook("<row r=\"1000\"><c r=\"Z1000\"><v>1</v></c></row>"));
    TReadLimits limits;
    limits.MaxCells = 10000;
    EXPECT_EQ(LoadError(folder.File("ver.xlsx"), 1, limits),
              "Het bestand " + Quoted("ver.xlsx") + " is te groot om in te lezen (1000 rijen en 26 kolommen).");
}

TEST_F(RefusedWorkbooks, OneSharedStringInManyCellsCountsForEveryCell) {
    // Each cell holds its own copy of the text: 200 cells of a 16 kB string
    // are 3.2 MB of text, past a limit of 3 MB, from a file of a few kB.
    const std::string sst = "<sst><si><t>" + std::string(16000, 'x') + "</t></si></sst>";
    std::string rows;
    for (int r = 1; r <= 200; ++r) rows += "<row r=\"" + std::to_string(r) + "\"><c t=\"s\"><v>0</v></c></row>";
    WriteZip(folder.File("veel.xlsx"), MinimalWorkbook(rows, sst));
    TReadLimits limits;
    limits.MaxText = 3 << 20;
    EXPECT_EQ(LoadError(folder.File("veel.xlsx"), 1, limits),
              "Het bestand " + Quoted("veel.xlsx") +
                  " is te groot om in te lezen: de cellen bevatten samen meer dan 3 MB tekst.");
    limits.MaxText = 4 << 20;
    TSourceGrid grid;
    TFileParser::LoadFile(grid, folder.File("veel.xlsx"), true, 1, ModeWithFields(0), ColumnLetters(), nullptr,
                          nullptr, {}, limits);
    ASSERT_EQ(grid.RowCount(), 201);
    EXPECT_EQ(grid.Cell(1, 200), std::string(16000, 'x'));
}

TEST_F(RefusedWorkbooks, SharedStringsPastTheirLimit) {
    std::string sst = "<sst>";
    for (int i = 0; i < 1001; ++i) sst += "<si/>";
    sst += "</sst>";
    WriteZip(folder.File("leeg.xlsx"), MinimalWorkbook("<row r=\"1\"><c t=\"s\"><v>0</v></c></row>", sst));
    TReadLimits limits;
    limits.MaxSharedStrings = 1000;
    EXPECT_EQ(LoadError(folder.File("leeg.xlsx"), 1, limits),
              "Het bestand " + Quoted("leeg.xlsx") + " is te groot om in te lezen: het bevat meer dan 1000 gedeelde "
              "teksten.");
    EXPECT_EQ(LoadGrid(folder.File("leeg.xlsx")).RowCount(), 2);
}

TEST_F(RefusedWorkbooks, ControlCharactersAreRemovedFromCells) {
    const std::string sst = "<sst><si><t>a_x0000_b_x001B_c_x000D_d&#9;e</t></si></sst>";
    WriteZip(folder.File("nul.xlsx"),
             MinimalWorkbook("<row r=\"1\"><c t=\"s\"><v>0</v></c><c t=\"inlineStr\"><is><t>_x0001_</t></is></c>"
                             "</row>",
                             sst));
    TSourceGrid grid = LoadGrid(folder.File("nul.xlsx"));
    EXPECT_EQ(grid.Cell(1, 1), "abc\rd\te");
    EXPECT_EQ(grid.ColCount(), 2);   // the cell of only a control character counts as empty
}

}  // namespace
}  // namespace brugwerk::test
