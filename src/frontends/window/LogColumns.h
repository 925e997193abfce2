// The four columns of the result grid over the run log table, as the grid
// shows them and the export writes them.
#pragma once

#include "engine/LogManager.h"

#include <chrono>
#include <string>

namespace brugwerk::window {

enum class LogColumn { Time, Kind, Row, Message };
inline constexpr int LogColumnCount = 4;

// "Tijd", "Soort", "Regel", "Melding".
const char* LogColumnCaption(LogColumn column);

// The cell's text: the local time as dd-mm-yyyy hh:mm:ss, the kind, the row
// number (empty for a line without one), the message.
std::string LogCellText(const TLogTableRow& row, LogColumn column);

// dd-mm-yyyy hh:mm:ss in local time.
std::string LocalDateTimeText(std::chrono::system_clock::time_point time);

}  // namespace brugwerk::window
