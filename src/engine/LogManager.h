// The run log. The command line creates a TLogManager, which writes a plain
// text file "Importrun_log_dd-mm-yyyy_hh-nn-ss.txt" in the application-data
// folder and echoes every line to standard output. The window creates none;
// runs then append to the log table, which the window shows as a grid.
//
// A log line is one line whatever the message holds: control characters
// (line breaks, NUL) become blanks, and a message longer than
// MaxLineCharacters keeps its beginning and its end around a note of how
// much was left out, so that a huge cell value quoted in a message cannot
// blow up the log.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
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
    // Longest message text written to the file and the console, in characters.
    static constexpr std::size_t MaxLineCharacters = 2000;

    // Creates the log file in the application-data folder, named after the
    // current local time. The file is created new, never opened over an
    // existing one: when a log of the same second exists (another invocation
    // started in that second), the name gets "_2", "_3", ... before ".txt".
    // Throws std::runtime_error (Dutch text) when no file can be created.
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

    // The texts of the "Fout" lines logged without a row number: errors that
    // ended an invocation or kept a file or run from being done, as opposed
    // to failed rows. In logging order; at most the first few are kept, the
    // count is complete.
    const std::vector<std::string>& PlainErrors() const { return plainErrors_; }
    std::size_t PlainErrorCount() const { return plainErrorCount_; }

    // The text as a log line holds it: control characters become blanks and
    // a text past MaxLineCharacters is shortened in the middle.
    static std::string LineText(std::string_view text);

    // The log table of the window; when none is set, a table of the class's
    // own is used. The caller keeps ownership of `table`.
    static void SetLogTable(TLogTable* table);
    static TLogTable& LogTable();
    static void LogToTable(std::string_view kind, std::string_view text);
    static void LogRowToTable(std::string_view kind, std::string_view text, int row);

    // "Importrun_log_" + dd-mm-yyyy_hh-nn-ss of `time` in local time + ".txt";
    // with `sequence` above 1 "_" + sequence goes before ".txt".
    static std::string LogFileName(std::chrono::system_clock::time_point time, int sequence = 1);

private:
    void WriteLine(const std::string& line);

    std::filesystem::path fileName_;
    int file_ = -1;
    std::ostream& console_;
    std::vector<std::string> plainErrors_;
    std::size_t plainErrorCount_ = 0;
};

}  // namespace brugwerk
