#include "frontends/commandline/CommandLineOptions.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace brugwerk {
namespace {

std::vector<std::string> Parameters(std::vector<std::string> options) {
    std::vector<std::string> parameters{"def.imp", "DEMO", "bron.xlsx"};
    parameters.insert(parameters.end(), options.begin(), options.end());
    return parameters;
}

TEST(CommandLineOptions, DefaultsWithoutOptions) {
    TCommandLineOptions options = ParseOptions(Parameters({}));
    EXPECT_FALSE(options.WorksheetOrDelimiter.has_value());
    EXPECT_EQ(options.Extensions, (std::vector<std::string>{".xls", ".xlsx"}));
    EXPECT_EQ(options.DateFormat, "");
    EXPECT_TRUE(options.FilterBlankRows);
}

TEST(CommandLineOptions, ValuesLastOccurrenceAndOptionsAsValues) {
    TCommandLineOptions options = ParseOptions(Parameters(
        {"-df", "dd-mm-yyyy", "-ndef", ",", "-nduf", ".", "-wbnst", "Blad1", "onbekend",
         "-wbnst", "2", "-ef", ".csv|.TXT", "-nswr"}));
    EXPECT_EQ(options.WorksheetOrDelimiter, "2");
    EXPECT_EQ(options.Extensions, (std::vector<std::string>{".csv", ".TXT"}));
    EXPECT_EQ(options.DateFormat, "dd-mm-yyyy");
    EXPECT_EQ(options.DecimalSeparator, ",");
    EXPECT_EQ(options.ThousandSeparator, ".");
    EXPECT_FALSE(options.FilterBlankRows);   // "-nswr" as the last parameter counts

    // A value that equals an option name also acts as that option; a last
    // option without a value gets an empty one.
    TCommandLineOptions asValue = ParseOptions(Parameters({"-df", "-nswr", "-wbnst"}));
    EXPECT_EQ(asValue.DateFormat, "-nswr");
    EXPECT_FALSE(asValue.FilterBlankRows);
    EXPECT_EQ(asValue.WorksheetOrDelimiter, "");

    // Options in the positional places are not options.
    TCommandLineOptions positional = ParseOptions({"-nswr", "-df", "x"});
    EXPECT_TRUE(positional.FilterBlankRows);
    EXPECT_EQ(positional.DateFormat, "");
}

TEST(CommandLineOptions, DirectoryModeTakesMatchingVisibleFilesOnly) {
    test::TempFolder folder;
    for (const char* name : {"a.xls", "b.XLSX", "c.csv", ".d.xls", "geen-extensie"}) {
        test::WriteFile(folder.File(name), "x");
    }
    std::filesystem::create_directory(folder.Path() / "e.xls");
    // A named pipe would block the reader until a writer comes; a dangling
    // link cannot be read. A link to a file is a file.
    ASSERT_EQ(mkfifo(folder.File("p.xls").c_str(), 0600), 0);
    std::filesystem::create_symlink(folder.Path() / "ontbreekt.xls", folder.Path() / "q.xls");
    std::filesystem::create_symlink(folder.Path() / "a.xls", folder.Path() / "s.xlsx");
    const std::string directory = folder.Path().string();

    auto names = [&](const std::vector<std::string>& extensions) {
        std::vector<std::string> files = FilesToImport(directory, extensions);
        for (std::string& file : files) {
            EXPECT_EQ(file.rfind(directory + "/", 0), 0u);
            file = std::filesystem::path(file).filename().string();
        }
        std::sort(files.begin(), files.end());
        return files;
    };
    EXPECT_EQ(names({".xls", ".xlsx"}), (std::vector<std::string>{"a.xls", "b.XLSX", "s.xlsx"}));
    EXPECT_EQ(names({".xls", ".xlsx", ".csv"}), (std::vector<std::string>{"a.xls", "b.XLSX", "c.csv", "s.xlsx"}));
    EXPECT_EQ(names({".CSV"}), (std::vector<std::string>{"c.csv"}));
}

}  // namespace
}  // namespace brugwerk
