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

TEST(LogManager, ExistingFileOfTheSameNameIsEmptied) {
    test::TempFolder folder;
    std::ostringstream console;
    auto created = LocalTime(2020, 5, 6, 7, 8, 9);
    test::WriteFile(folder.File(TLogManager::LogFileName(created)), "oude inhoud\r\n");
    TLogManager log(folder.Path(), created, console);
    log.Log(LogMelding, "Applicatie gestart.");
    EXPECT_EQ(test::ReadFile(log.FileName().string()), "Melding: Applicatie gestart.\r\n");
}

TEST(LogManager, FileInAMissingFolderIsAnError) {
    test::TempFolder folder;
    std::ostringstream console;
    try {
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
    TLogManager log;
    EXPECT_EQ(log.FileName().parent_path(), folder.Path());
}

TEST(LogTable, LongMessagesAreCutAndRowsNumbered) {
    TLogTable table;
    TLogManager::SetLogTable(&table);
    std::string longText(450, 'a');
    longText += std::string(60, 'e') + "é";   // 511 characters
    TLogManager::LogToTable(LogMelding, longText);
    TLogManager::LogRowToTable(LogFout, "kort", 7);
    TLogManager::SetLogTable(nullptr);

    ASSERT_TRUE(table.Active());
    ASSERT_EQ(table.Rows().size(), 2u);
    EXPECT_EQ(table.Rows()[0].MESSAGE, longText.substr(0, 500));
    EXPECT_EQ(table.Rows()[0].MTYPE, "Melding");
    EXPECT_FALSE(table.Rows()[0].REGEL.has_value());
    EXPECT_EQ(table.Rows()[1].MESSAGE, "kort");
    EXPECT_EQ(table.Rows()[1].REGEL, 7);
}

}  // namespace
}  // namespace brugwerk
