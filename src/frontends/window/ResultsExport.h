// Export of the result grid: a workbook "Importresultaten overzicht
// dd.mm.yy hh.mm.ss.xlsx" in the temporary folder, one header row with the
// grid's captions and one row per log line. Every cell is written as text,
// never as a formula, so a message that starts with "=" stays what it is.
#pragma once

#include "engine/LogManager.h"

#include <chrono>
#include <filesystem>

namespace brugwerk::window {

// "Importresultaten overzicht " + day.month.two-digit-year + " " +
// hours.minutes.seconds (local time, two digits each) + ".xlsx".
std::string ExportFileName(std::chrono::system_clock::time_point time);

// `folder` / ExportFileName(time).
std::filesystem::path ExportPath(const std::filesystem::path& folder, std::chrono::system_clock::time_point time);

// Deletes a file of that name and writes the table to it. Throws
// std::runtime_error with a Dutch message when the workbook cannot be
// written.
void ExportLogTable(const TLogTable& table, const std::filesystem::path& file);

}  // namespace brugwerk::window
