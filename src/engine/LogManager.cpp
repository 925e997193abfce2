#include "engine/LogManager.h"

#include "base/Folders.h"

#include <cstdint>
#include <ctime>
#include <iostream>
#include <stdexcept>

namespace brugwerk {

namespace {

TLogTable* logTable = nullptr;

TLogTable& OwnLogTable() {
    static TLogTable table;
    return table;
}

// Cuts UTF-8 text to at most `characters` characters.
std::string CutCharacters(std::string_view text, std::size_t characters) {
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
    if (!table.Active()) table.Open();
    table.Append({std::chrono::system_clock::now(), CutCharacters(kind, TLogTable::KindLength),
                  CutCharacters(text, TLogTable::MessageLength), row});
}

std::string RowLine(std::string_view kind, std::string_view text, int row) {
    std::string line(kind);
    line += ": Regel ";
    line += std::to_string(row);
    line += ": ";
    line += text;
    return line;
}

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
    : fileName_(folder / LogFileName(created)), console_(console) {
    file_.open(fileName_, std::ios::binary | std::ios::trunc);
    if (!file_.is_open()) {
        throw std::runtime_error("Het logbestand kan niet aangemaakt worden: " + fileName_.string());
    }
}

TLogManager::~TLogManager() { file_.close(); }

std::string TLogManager::LogFileName(std::chrono::system_clock::time_point time) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%d-%m-%Y_%H-%M-%S", &local);
    return std::string("Importrun_log_") + stamp + ".txt";
}

void TLogManager::WriteLine(const std::string& line) {
    file_ << line << "\r\n";
    file_.flush();
    if (!file_.good()) {
        throw std::runtime_error("Het logbestand kan niet geschreven worden: " + fileName_.string());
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
    line += text;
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
