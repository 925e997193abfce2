/*
 * Maps the four log columns to their captions and to the cell text of a log row, with times shown
 * in local time.
 */
#include "frontends/window/LogColumns.h"

#include "frontends/window/WindowTexts.h"

#include <cstdio>
#include <ctime>

namespace brugwerk::window {

const char* LogColumnCaption(LogColumn column) {
    switch (column) {
        case LogColumn::Time: return texts::ColumnTime;
        case LogColumn::Kind: return texts::ColumnKind;
        case LogColumn::Row: return texts::ColumnRow;
        case LogColumn::Message: return texts::ColumnMessage;
    }
    // Reached only for a value outside the enumeration, such as a cast integer, and gives an empty
    // caption.
    return "";
}

std::string LocalDateTimeText(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct. tm_mon counts from 0 and tm_year from 1900, hence the
    // +1 and +1900 below.
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%02d-%02d-%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

std::string LogCellText(const TLogTableRow& row, LogColumn column) {
    switch (column) {
        case LogColumn::Time: return LocalDateTimeText(row.DATUMTIJD);
        case LogColumn::Kind: return row.MTYPE;
        // A line without a row number gives an empty cell, not 0.
        case LogColumn::Row: return row.REGEL ? std::to_string(*row.REGEL) : std::string();
        case LogColumn::Message: return row.MESSAGE;
    }
    return {};
}

}  // namespace brugwerk::window
