// The plain-XML scanner against expat: for every document it takes, it must
// tell a handler what expat tells it, however the source cuts the bytes;
// every document it gives up is read by expat alone, and a reader restarted
// after a partial scan ends as if expat had read the part from the start.
#include "RawWorkbook.h"
#include "SourceTestSupport.h"

#include "sources/SourceFileError.h"
#include "sources/workbook/XmlScanner.h"
#include "sources/workbook/ZipArchive.h"
#include "support/TempFolder.h"
#include "support/XmlEvents.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace brugwerk::test {
namespace {

using ::testing::ElementsAre;

// Expat's events, or "error: <message>".
std::vector<std::string> ExpatEvents(const std::string& document) {
    XmlEventRecorder recorder;
    try {
        ParseXmlWithExpat(InPieces(document, 1 << 20), recorder, "t.xml");
    } catch (const SourceFileError& error) {
        return {std::string("error: ") + error.what()};
    }
    return recorder.Events;
}

const std::string Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

TEST(XmlScanner, PlainDocumentsReadAsExpatReadsThem) {
    const std::string documents[] = {
        Declaration + "<worksheet xmlns=\"urn:x\"><sheetData><row r=\"1\" spans=\"1:2\"><c r=\"A1\" t=\"s\"><v>0</v></c>"
                      "<c r=\"B1\" s=\"3\"><v>36526.5</v></c></row></sheetData></worksheet>\n",
        "\xEF\xBB\xBF<x:worksheet xmlns:x='urn:x'><x:row r = '2' ><x:c r='A2'/><x:c\tr=\"B2\"\n/></x:row></x:worksheet>",
        "<?xml version='1.0'?><a>tekst &amp; &lt;b&gt; &quot;c&quot; &apos;d&apos; &#65;&#x20AC;&#x1D11E;</a>",
        "<a b=\"&lt;1&gt; &amp; &#9;&#10;&#13;\" c='\"' d=\"'\" e=\"x > y\"/>",
        "<a>regel\r\nvolgende\rderde\n\tvierde</a>",
        "<a>caf\xC3\xA9 \xE2\x82\xAC \xF0\x9D\x84\x9E \xED\x9F\xBF \xEF\xBF\xBD</a>",
        "<a>[1] ]] ] > ]>&#93;]></a>",
        "<a><b/>  <c>\n</c ></a>",
        "<a.b-c_d e.f=\"1\"><_x/></a.b-c_d>",
        std::string("<a>") + std::string(300000, 'x') + "</a>",
    };
    for (const std::string& document : documents) {
        std::vector<std::string> expected = ExpatEvents(document);
        ASSERT_FALSE(expected.empty()) << document;
        ASSERT_NE(expected.front().rfind("error", 0), 0u) << document;
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 20}) {
            // Small pieces make a long text quadratic to scan.
            if (piece < 1000 && document.size() > 1000) continue;
            XmlEventRecorder recorder;
            EXPECT_EQ(ScanPlainXml(InPieces(document, piece), recorder), ScanOutcome::Parsed) << document;
            EXPECT_EQ(recorder.Events, expected) << document.substr(0, 200) << " in pieces of " << piece;
        }
    }
}

// Documents the scanner leaves to expat: some well-formed, some not.
const std::string GivenUp[] = {
    "",
    "   ",
    "<a><!-- opmerking --></a>",
    "<a><![CDATA[x]]></a>",
    "<a><?pi x?></a>",
    "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>",
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
    " <?xml version=\"1.0\"?><a/>",
    "<!DOCTYPE a><a/>",
    "<a>&nbsp;</a>",
    "<a>&#0;</a>",
    "<a>&#xD800;</a>",
    "<a>]]></a>",
    "<a>\x01</a>",
    "<a>\xC3</a>",
    "<a>\xEF\xBF\xBE</a>",
    "<caf\xC3\xA9/>",
    "<a b=\"x\ty\"/>",
    "<a b=\"1\" b=\"2\"/>",
    "<a b=\"1\"c=\"2\"/>",
    "<a b=\"<\"/>",
    "<a></b>",
    "<a><b></a>",
    "<a/><b/>",
    "<a/>tekst",
    "<a>",
    "<a b=\"1",
    "<1a/>",
    "<a:b:c/>",
};

TEST(XmlScanner, LeavesAllElseToExpat) {
    for (const std::string& document : GivenUp) {
        XmlEventRecorder recorder;
        EXPECT_EQ(ScanPlainXml(InPieces(document, 1 << 20), recorder), ScanOutcome::GaveUp) << document;
    }
}

TEST(XmlScanner, AfterGivingUpThePartIsReadAgainByExpat) {
    TempFolder folder;
    for (const std::string& before : {std::string(), std::string("<a><b c=\"1\">x</b>")}) {
        for (const std::string& rest : GivenUp) {
            const std::string document = before.empty() ? rest : before + rest + "</a>";
            WriteZip(folder.File("deel.zip"), {{"deel.xml", document}});
            ZipArchive archive = ZipArchive::OpenFile(folder.File("deel.zip"), TReadLimits());
            std::unique_ptr<ZipPartStream> part = archive.Open("deel.xml");
            ASSERT_TRUE(part);
            XmlEventRecorder recorder;
            std::vector<std::string> events;
            try {
                ParseXml(*part, recorder, "t.xml");
                events = recorder.Events;
            } catch (const SourceFileError& error) {
                events = {std::string("error: ") + error.what()};
            }
            EXPECT_EQ(events, ExpatEvents(document)) << document;
        }
    }
}

TEST(XmlScanner, WorkbookReadersStartAfreshWhenExpatTakesOver) {
    // A comment, late in each part, sends both to expat after the scanner
    // has told the readers their first rows and strings.
    TempFolder folder;
    WriteZip(folder.File("opmerking.xlsx"),
             MinimalWorkbook("<row><c t=\"s\"><v>0</v></c><c t=\"s\"><v>1</v></c></row><!-- midden -->"
                             "<row><c t=\"s\"><v>2</v></c><c><v>7</v></c></row>",
                             "<sst><si><t>een</t></si><si><t>twee</t></si><!-- midden --><si><t>drie</t></si></sst>"));
    TSourceGrid grid = LoadGrid(folder.File("opmerking.xlsx"));
    ASSERT_EQ(grid.RowCount(), 3);
    EXPECT_THAT(GridRow(grid, 1), ElementsAre("een", "twee"));
    EXPECT_THAT(GridRow(grid, 2), ElementsAre("drie", "7"));
}

}  // namespace
}  // namespace brugwerk::test
