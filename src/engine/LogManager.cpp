/*
 * Writes run log lines to a newly created text file and echoes them to a console stream, or
 * appends them as rows to an in-memory log table. A TLogManager creates its file exclusively in
 * its constructor and keeps the descriptor until destruction. Log and LogRow both shape their text
 * through LineText and hand the line to WriteLine, which writes the file first and the console
 * second. The table functions are static: they go through one pointer that SetLogTable sets for
 * every caller, fall back to a table of this file's own, and open the table on first append.
 */
#include "engine/LogManager.h"

#include "base/AtomicFile.h"
#include "base/Folders.h"

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <iostream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace brugwerk {

namespace {

// One pointer shared by every caller of the static table functions; it is not owned, and null
// selects the fallback table.
TLogTable* logTable = nullptr;

TLogTable& OwnLogTable() {
    static TLogTable table;
    return table;
}

// Cuts UTF-8 text to at most `characters` characters.
std::string CutCharacters(std::string_view text, std::size_t characters) {
    // Characters are counted by their lead bytes, meaning any byte not of the form 10xxxxxx. The
    // cut falls just before a lead byte, so a multi-byte character is never split: a limit of 2 on
    // "aéb" keeps "aé".
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if ((static_cast<std::uint8_t>(text[pos]) & 0xC0) != 0x80) {
            if (count == characters) return std::string(text.substr(0, pos));
            ++count;
        }
    }
    return std::string(text);
}

void AppendToTable(std::string_view kind, std::string_view text, std::optional<int> row) {
    TLogTable& table = TLogManager::LogTable();
    // The first append to an inactive table opens it, and opening empties it.
    if (!table.Active()) table.Open();
    table.Append({std::chrono::system_clock::now(), CutCharacters(kind, TLogTable::KindLength),
                  CutCharacters(text, TLogTable::MessageLength), row});
}

std::string RowLine(std::string_view kind, std::string_view text, int row) {
    std::string line(kind);
    line += ": Regel ";
    line += std::to_string(row);
    line += ": ";
    line += TLogManager::LineText(text);
    return line;
}

// Where character number `characters` starts in UTF-8 text; the text's size
// when it has fewer. Characters are counted by the bytes that start them.
std::size_t CharacterOffset(std::string_view text, std::size_t characters) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if ((static_cast<std::uint8_t>(text[pos]) & 0xC0) != 0x80) {
            if (count == characters) return pos;
            ++count;
        }
    }
    return text.size();
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (char c : text) count += (static_cast<std::uint8_t>(c) & 0xC0) != 0x80;
    return count;
}

// Invocations that start within one second share the second in their file
// names; this many may do so.
constexpr int MaxLogsPerSecond = 1000;

}  // namespace

void TLogTable::Open() {
    rows_.clear();
    active_ = true;
}

void TLogTable::Close() {
    rows_.clear();
    active_ = false;
}

void TLogTable::Append(TLogTableRow row) { rows_.push_back(std::move(row)); }

TLogManager::TLogManager()
    : TLogManager(base::ApplicationDataFolder(), std::chrono::system_clock::now(), std::cout) {}

TLogManager::TLogManager(const std::filesystem::path& folder,
                         std::chrono::system_clock::time_point created, std::ostream& console)
    : console_(console) {
    // Created exclusively: a log that another invocation is writing, or one
    // that a user keeps, is never emptied.
    int error = 0;
    // The plain name is tried first, then "_2" up to "_1000". O_EXCL makes the open fail with
    // EEXIST when the name is taken. Any other error ends the tries at once, and fileName_ keeps
    // the last name tried for the message.
    for (int sequence = 1; sequence <= MaxLogsPerSecond; ++sequence) {
        fileName_ = folder / LogFileName(created, sequence);
        file_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (file_ >= 0) return;
        error = errno;
        if (error != EEXIST) break;
    }
    throw std::runtime_error("Het logbestand kan niet aangemaakt worden: " + fileName_.string() + " (" +
                             base::SystemErrorText(error) + ").");
}

TLogManager::~TLogManager() {
    if (file_ >= 0) ::close(file_);
}

std::string TLogManager::LogFileName(std::chrono::system_clock::time_point time, int sequence) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y_%H-%M-%S", &local);
    std::string name = std::string("Importrun_log_") + stamp;
    if (sequence > 1) name += "_" + std::to_string(sequence);
    return name + ".txt";
}

std::string TLogManager::LineText(std::string_view text) {
    std::string line;
    const std::size_t characters = Characters(text);
    if (characters <= MaxLineCharacters) {
        line.assign(text);
    } else {
        // The end of a message often says what was wrong ("... niet
        // gevonden."); both ends stay.
        constexpr std::size_t Tail = MaxLineCharacters / 4;
        // Tail is 500 and Head 1500 characters. A 2600-character text keeps characters 0-1499,
        // notes 600 left out, and keeps the last 500 from character 2100 on.
        constexpr std::size_t Head = MaxLineCharacters - Tail;
        const std::size_t headEnd = CharacterOffset(text, Head);
        const std::size_t tailStart = CharacterOffset(text, characters - Tail);
        line.assign(text.substr(0, headEnd));
        line += " [... " + std::to_string(characters - Head - Tail) + " tekens weggelaten ...] ";
        line.append(text.substr(tailStart));
    }
    // Bytes are replaced after the line is assembled. UTF-8 multi-byte sequences use only bytes
    // from 0x80 up, so only ASCII controls and DEL become blanks.
    for (char& c : line) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (byte < 0x20 || byte == 0x7F) c = ' ';
    }
    return line;
}

void TLogManager::WriteLine(const std::string& line) {
    const std::string bytes = line + "\r\n";
    std::size_t written = 0;
    while (written < bytes.size()) {
        // write may take fewer bytes than asked, so the loop resumes at the first unwritten byte;
        // a call interrupted by a signal is retried.
        const ssize_t count = ::write(file_, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR) continue;
        // A write returning zero sets no errno, so the message uses the text of ENOSPC.
        if (count <= 0) {
            throw std::runtime_error("Het logbestand kan niet geschreven worden: " + fileName_.string() + " (" +
                                     base::SystemErrorText(count < 0 ? errno : ENOSPC) + ").");
        }
        written += static_cast<std::size_t>(count);
    }
    console_ << line << '\n';
    console_.flush();
    if (!console_.good()) {
        throw std::runtime_error("De uitvoer naar de console kan niet geschreven worden.");
    }
}

void TLogManager::Log(std::string_view kind, std::string_view text) {
    std::string line(kind);
    line += ": ";
    line += LineText(text);
    // Only lines of kind LogFout count. The list keeps the first 20 shaped texts while the count
    // goes on, and both are updated before the write, so a line whose write throws is still
    // counted.
    if (kind == LogFout) {
        constexpr std::size_t KeptErrors = 20;
        if (plainErrors_.size() < KeptErrors) plainErrors_.push_back(LineText(text));
        ++plainErrorCount_;
    }
    WriteLine(line);
}

void TLogManager::LogRow(std::string_view kind, std::string_view text, int row) {
    WriteLine(RowLine(kind, text, row));
}

void TLogManager::SetLogTable(TLogTable* table) { logTable = table; }

TLogTable& TLogManager::LogTable() { return logTable != nullptr ? *logTable : OwnLogTable(); }

void TLogManager::LogToTable(std::string_view kind, std::string_view text) {
    AppendToTable(kind, text, std::nullopt);
}

void TLogManager::LogRowToTable(std::string_view kind, std::string_view text, int row) {
    AppendToTable(kind, text, row);
}

}  // namespace brugwerk
