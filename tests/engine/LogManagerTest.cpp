/*
 * Tests TLogManager: log file names built from a local time, lines written with CRLF to the file
 * and LF to the console, unique names when a file of the same second exists, capped and one-line
 * messages, a count and list of errors logged without a row, the default folder and the static log
 * table. Each test uses its own TempFolder and ostringstream console, so files and output do not
 * mix.
 */
#include "engine/LogManager.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace brugwerk {
namespace {

std::chrono::system_clock::time_point LocalTime(int year, int month, int day, int hour, int minute,
                                                int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // -1 lets mktime decide on daylight saving time, so the time point stands for the given local
    // wall-clock time that LogFileName formats.
    local.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

TEST(LogManager, FileNameFromLocalDateAndTime) {
    EXPECT_EQ(TLogManager::LogFileName(LocalTime(2013, 8, 21, 14, 5, 9)),
              "Importrun_log_21-08-2013_14-05-09.txt");
    EXPECT_EQ(TLogManager::LogFileName(LocalTime(2026, 1, 2, 3, 4, 5)),
              "Importrun_log_02-01-2026_03-04-05.txt");
}

TEST(LogManager, LinesGoToFileWithCrLfAndToConsole) {
    test::TempFolder folder;
    std::ostringstream console;
    auto created = LocalTime(2013, 8, 21, 14, 5, 9);
    {
        TLogManager log(folder.Path(), created, console);
        log.Log(LogMelding, "Importrun afgerond.");
        log.LogRow(LogFout, "Verplicht veld: Naam is niet gevuld.", 12);
        log.LogRow(LogFout, "x", 0);
        // Flushed per line: on disk before the object ends.
        EXPECT_EQ(test::ReadFile(log.FileName().string()),
                  "Melding: Importrun afgerond.\r\n"
                  "Fout: Regel 12: Verplicht veld: Naam is niet gevuld.\r\n"
                  "Fout: Regel 0: x\r\n");
    }
    EXPECT_EQ(console.str(),
              "Melding: Importrun afgerond.\n"
              "Fout: Regel 12: Verplicht veld: Naam is niet gevuld.\n"
              "Fout: Regel 0: x\n");
}

TEST(LogManager, ALogOfTheSameSecondGetsItsOwnFileAndNoneIsEmptied) {
    test::TempFolder folder;
    std::ostringstream console;
    auto created = LocalTime(2020, 5, 6, 7, 8, 9);
    // One invocation has ended, another is still writing its log.
    test::WriteFile(folder.File(TLogManager::LogFileName(created)), "oude inhoud\r\n");
    TLogManager running(folder.Path(), created, console);
    running.Log(LogMelding, "Applicatie gestart.");

    TLogManager log(folder.Path(), created, console);
    log.Log(LogMelding, "Applicatie gestart.");
    // Writing to the first manager after a second one opened must still go to its own file.
    running.LogRow(LogFout, "Naam is niet gevuld.", 3);

    EXPECT_EQ(running.FileName().filename(), "Importrun_log_06-05-2020_07-08-09_2.txt");
    EXPECT_EQ(log.FileName().filename(), "Importrun_log_06-05-2020_07-08-09_3.txt");
    EXPECT_EQ(test::ReadFile(folder.File("Importrun_log_06-05-2020_07-08-09.txt")), "oude inhoud\r\n");
    EXPECT_EQ(test::ReadFile(running.FileName().string()),
              "Melding: Applicatie gestart.\r\nFout: Regel 3: Naam is niet gevuld.\r\n");
    EXPECT_EQ(test::ReadFile(log.FileName().string()), "Melding: Applicatie gestart.\r\n");
}

TEST(LogManager, AMessageStaysOneLineOfBoundedLength) {
    test::TempFolder folder;
    std::ostringstream console;
    TLogManager log(folder.Path(), LocalTime(2021, 1, 1, 0, 0, 0), console);
    const std::string huge(16 << 20, 'x');
    // The explicit length 27 keeps the NUL byte; the NUL, line feed, carriage return and escape
    // each become a space, so a value cannot start a fake log line.
    const std::string value("a\0b\nFout: Regel 9: nep\r\x1B[2J", 27);
    log.LogRow(LogFout, "Land (" + huge + ") niet gevonden.", 4);
    log.Log(LogWaarschuwing, std::string("Waarde \"") + value + "\"");

    // The message is huge plus 22 characters ("Land (" 6 and ") niet gevonden." 16); it keeps kept
    // minus kept/4 characters at the start and kept/4 at the end, and the marker reports the
    // remaining length minus kept as omitted.
    const std::size_t kept = TLogManager::MaxLineCharacters;
    const std::string head = "Land (" + std::string(kept - kept / 4 - 6, 'x');
    const std::string tail = std::string(kept / 4 - 16, 'x') + ") niet gevonden.";
    const std::string omitted = std::to_string(huge.size() + 22 - kept);
    const std::string expected = "Fout: Regel 4: " + head + " [... " + omitted + " tekens weggelaten ...] " + tail +
                                 "\r\nWaarschuwing: Waarde \"a b Fout: Regel 9: nep  [2J\"\r\n";
    EXPECT_EQ(test::ReadFile(log.FileName().string()), expected);
    EXPECT_LT(expected.size(), 2 * kept);
}

TEST(LogManager, KeepsTheErrorsThatAreNoFailedRows) {
    test::TempFolder folder;
    std::ostringstream console;
    TLogManager log(folder.Path(), LocalTime(2021, 1, 1, 0, 0, 0), console);
    log.Log(LogMelding, "Applicatie gestart.");
    log.LogRow(LogFout, "Naam is niet gevuld.", 2);
    log.Log(LogWaarschuwing, "let op");
    // Errors logged with a row, warnings and messages do not count as plain errors.
    EXPECT_EQ(log.PlainErrorCount(), 0u);
    log.Log(LogFout, "Bronbestand/directory kan niet gevonden worden: x");
    for (int i = 0; i < 30; ++i) log.Log(LogFout, "nog een " + std::to_string(i));
    EXPECT_EQ(log.PlainErrorCount(), 31u);
    // 31 plain errors are counted but only the first 20 are kept, so the last one kept is "nog een
    // 18".
    ASSERT_EQ(log.PlainErrors().size(), 20u);
    EXPECT_EQ(log.PlainErrors()[0], "Bronbestand/directory kan niet gevonden worden: x");
    EXPECT_EQ(log.PlainErrors()[19], "nog een 18");
}

TEST(LogManager, FileInAMissingFolderIsAnError) {
    test::TempFolder folder;
    std::ostringstream console;
    try {
        // A missing folder is not created; construction throws a runtime_error naming the log
        // file.
        TLogManager log(folder.Path() / "bestaat-niet", std::chrono::system_clock::now(), console);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Het logbestand kan niet aangemaakt worden"),
                  std::string::npos);
    }
}

TEST(LogManager, DefaultFolderIsBrugwerkHome) {
    test::TempFolder folder;
    test::ScopedEnvironment home("BRUGWERK_HOME", folder.Path().string());
    // The default constructor places the file in the folder named by BRUGWERK_HOME.
    TLogManager log;
    EXPECT_EQ(log.FileName().parent_path(), folder.Path());
}

TEST(LogTable, LongMessagesAreCutAndRowsNumbered) {
    TLogTable table;
    TLogManager::SetLogTable(&table);
    std::string longText(450, 'a');
    // 450 plus 60 plus the accented character make 511 characters, of which 500 are kept; the cut
    // falls within the plain letters.
    longText += std::string(60, 'e') + "é";   // 511 characters
    TLogManager::LogToTable(LogMelding, longText);
    TLogManager::LogRowToTable(LogFout, "kort", 7);
    // The static table pointer is cleared so no later test writes into this local table.
    TLogManager::SetLogTable(nullptr);

    ASSERT_TRUE(table.Active());
    ASSERT_EQ(table.Rows().size(), 2u);
    EXPECT_EQ(table.Rows()[0].MESSAGE, longText.substr(0, 500));
    EXPECT_EQ(table.Rows()[0].MTYPE, "Melding");
    // A line without a row leaves REGEL empty, while LogRowToTable stores the row number.
    EXPECT_FALSE(table.Rows()[0].REGEL.has_value());
    EXPECT_EQ(table.Rows()[1].MESSAGE, "kort");
    EXPECT_EQ(table.Rows()[1].REGEL, 7);
}

}  // namespace
}  // namespace brugwerk
