// The small parts of the window: the four-part version, the export's file
// name, file filters as Qt's pickers take them, the progress bar seam.
#include "frontends/window/EngineBridge.h"
#include "frontends/window/ProgramVersion.h"
#include "frontends/window/ResultsExport.h"
#include "frontends/window/WindowEnvironment.h"
#include "frontends/window/WindowTexts.h"

#include <gtest/gtest.h>

#include <QProgressBar>

#include <ctime>
#include <fstream>
#include <iterator>

namespace brugwerk::window {
namespace {

TEST(WindowParts, FourPartVersion) {
    const struct {
        const char* given;
        const char* shown;
    } cases[] = {{"0.1.0", "0.1.0.0"}, {"3.2.0.51", "3.2.0.51"}, {"7", "7.0.0.0"},
                 {"1.2.3.4.5", "1.2.3.4"}, {"", "0.0.0.0"}, {"1..2", "1.0.2.0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(FourPartVersion(c.given), c.shown);
    }
    EXPECT_EQ(FileVersion(), FourPartVersion(BRUGWERK_VERSION));
}

// Builds a time point from local calendar fields with mktime. A tm_isdst of -1 lets mktime decide
// daylight saving, so the local times in the expected names hold in any season.
std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// Day, month and two-digit year are joined by dots and so is the time, each padded to two digits:
// 2001-01-02 03:04:05 gives "02.01.01 03.04.05".
TEST(WindowParts, ExportFileNameCarriesDayMonthTwoDigitYearAndTime) {
    EXPECT_EQ(ExportFileName(LocalTime(2013, 8, 21, 14, 5, 9)), "Importresultaten overzicht 21.08.13 14.05.09.xlsx");
    EXPECT_EQ(ExportFileName(LocalTime(2001, 1, 2, 3, 4, 5)), "Importresultaten overzicht 02.01.01 03.04.05.xlsx");
    EXPECT_EQ(ExportPath("/tmp/map", LocalTime(2013, 8, 21, 14, 5, 9)).string(),
              "/tmp/map/Importresultaten overzicht 21.08.13 14.05.09.xlsx");
}

TEST(WindowParts, FileFiltersAsQtTakesThem) {
    // The texts' filters come out in Qt's form, entries separated by ";;".
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(texts::SourceDialogFilter)).toStdString(),
              "Excel werkmap (*.xls *.xlsx);;CSV bestanden (*.csv);;Alle bestanden (*.*)");
    EXPECT_EQ(QtFileFilter(QString::fromUtf8(texts::DefinitionDialogFilter)).toStdString(),
              "Import definities (*.imp);;Alle bestanden (*.*)");
}

// The wrapper keeps the engine's own position while the bar clamps. After ten steps from 0 the
// wrapper reads 10 but the bar, with maximum 9, shows 9.
TEST(WindowParts, TheProgressBarKeepsTheEnginesValuesAndShowsThemWithinRange) {
    QProgressBar bar;
    TQtProgressBar progress(bar);
    progress.SetMinimum(0);
    progress.SetPosition(0);
    progress.SetMaximum(9);
    EXPECT_EQ(bar.maximum(), 9);
    for (int row = 0; row < 10; ++row) progress.SetPosition(progress.Position() + 1);
    EXPECT_EQ(progress.Position(), 10);
    EXPECT_EQ(bar.value(), 9);

    // A run without data rows sets the maximum to -1: the engine reads back
    // what it set, the bar shows an empty or full bar, never Qt's busy one.
    progress.SetPosition(0);
    // A maximum of -1 reads back as -1, while the bar gets the range 0 to 1 and value 0. Setting
    // the position to that -1 still shows 0.
    progress.SetMaximum(-1);
    EXPECT_EQ(progress.Maximum(), -1);
    EXPECT_EQ(bar.minimum(), 0);
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_EQ(bar.value(), 0);
    progress.SetPosition(progress.Maximum());
    EXPECT_EQ(bar.value(), 0);

    // With maximum 0, position 1 shows as 1, so the bar's range reaches at least 1 rather than 0
    // to 0.
    progress.SetMaximum(0);
    progress.SetPosition(1);
    EXPECT_EQ(bar.value(), 1);
}

}  // namespace
}  // namespace brugwerk::window

namespace brugwerk::window {
namespace {

TEST(WindowParts, TheManualIsBuiltBesideTheProgram) {
    // Reads the manual from the build tree and checks the PDF header, title and page count.
    const std::string path = std::string(BRUGWERK_BINARY_DIR) + "/src/Handleiding.pdf";
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << path;
    const std::string content((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content.substr(0, 5), "%PDF-");
    // The document title, which the PDF holds in UTF-16BE.
    std::string title = "\xfe\xff";
    for (char c : std::string("Handleiding Brugwerk voor Saldo")) title += std::string(1, '\0') + c;
    EXPECT_NE(content.find("/Title (" + title + ")"), std::string::npos);
    std::size_t pages = 0;
    // Counts page objects. The trailing newline keeps "/Type /Pages" from matching.
    for (std::size_t at = content.find("/Type /Page\n"); at != std::string::npos; at = content.find("/Type /Page\n", at + 1)) {
        ++pages;
    }
    EXPECT_GE(pages, 4u);
}

}  // namespace
}  // namespace brugwerk::window
