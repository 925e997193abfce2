// The run log. The command line creates a TLogManager, which writes a plain
// text file "Importrun_log_dd-mm-yyyy_hh-nn-ss.txt" in the application-data
// folder and echoes every line to standard output. The window creates none;
// runs then append to the log table, which the window shows as a grid.
#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

// The three kinds of line.
inline constexpr std::string_view LogMelding = "Melding";
inline constexpr std::string_view LogWaarschuwing = "Waarschuwing";
inline constexpr std::string_view LogFout = "Fout";

// One line of the log table.
struct TLogTableRow {
    std::chrono::system_clock::time_point DATUMTIJD;   // local time of logging
    std::string MTYPE;                                 // the kind, up to 20 characters
    std::string MESSAGE;                               // up to 500 characters
    std::optional<int> REGEL;                          // source row, for row lines
};

// The in-memory log table the window shows. Not open until first used.
class TLogTable {
public:
    static constexpr std::size_t MessageLength = 500;
    static constexpr std::size_t KindLength = 20;

    bool Active() const { return active_; }
    // Opens the table empty.
    void Open();
    // Closes and empties it.
    void Close();
    void Append(TLogTableRow row);
    const std::vector<TLogTableRow>& Rows() const { return rows_; }

private:
    bool active_ = false;
    std::vector<TLogTableRow> rows_;
};

class TLogManager {
public:
    // Creates (or empties) the log file in the application-data folder, named
    // after the current local time. Throws std::runtime_error (Dutch text)
    // when the file cannot be created.
    TLogManager();
    // The same in `folder`, named after `created`, echoing to `console`
    // (which must outlive the object).
    TLogManager(const std::filesystem::path& folder, std::chrono::system_clock::time_point created,
                std::ostream& console);
    ~TLogManager();
    TLogManager(const TLogManager&) = delete;
    TLogManager& operator=(const TLogManager&) = delete;

    const std::filesystem::path& FileName() const { return fileName_; }

    // kind + ": " + text, to the file (flushed) and to the console. Throws
    // std::runtime_error when the file or the console cannot be written.
    void Log(std::string_view kind, std::string_view text);
    // kind + ": Regel " + row + ": " + text, likewise.
    void LogRow(std::string_view kind, std::string_view text, int row);

    // The log table of the window; when none is set, a table of the class's
    // own is used. The caller keeps ownership of `table`.
    static void SetLogTable(TLogTable* table);
    static TLogTable& LogTable();
    static void LogToTable(std::string_view kind, std::string_view text);
    static void LogRowToTable(std::string_view kind, std::string_view text, int row);

    // "Importrun_log_" + dd-mm-yyyy_hh-nn-ss of `time` in local time + ".txt".
    static std::string LogFileName(std::chrono::system_clock::time_point time);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path fileName_;
    std::ofstream file_;
    std::ostream& console_;
};

}  // namespace brugwerk
