/*
 * Writes the log table as an xlsx workbook through libxlsxwriter and names that workbook from a
 * local-time stamp. ExportLogTable first removes any existing file of that name. It then writes a
 * bold header row of the log column captions and one text row per log line. A failure in removing,
 * creating, writing or closing is thrown as a std::runtime_error that names the file.
 */
#include "frontends/window/ResultsExport.h"

#include "frontends/window/LogColumns.h"
#include "frontends/window/WindowTexts.h"

#include <xlsxwriter.h>

#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace brugwerk::window {

namespace {

// One width per log column in LogColumn order, in the character units that worksheet_set_column
// takes.
constexpr double ColumnWidths[LogColumnCount] = {20, 14, 8, 100};

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& reason) {
    throw std::runtime_error("Het overzicht kon niet worden geschreven naar " + file.string() + ": " + reason);
}

}  // namespace

std::string ExportFileName(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r is the POSIX re-entrant form, so the stamp follows the machine's time zone.
    localtime_r(&seconds, &local);
    char stamp[64];
    // tm_year counts from 1900, so % 100 gives the two-digit year; tm_mon is 0-based, hence the +
    // 1.
    std::snprintf(stamp, sizeof stamp, "%02d.%02d.%02d %02d.%02d.%02d", local.tm_mday, local.tm_mon + 1,
                  local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
    return std::string(texts::ExportPrefix) + stamp + texts::ExportExtension;
}

std::filesystem::path ExportPath(const std::filesystem::path& folder, std::chrono::system_clock::time_point time) {
    return folder / ExportFileName(time);
}

void ExportLogTable(const TLogTable& table, const std::filesystem::path& file) {
    std::error_code removeError;
    // Removing a file that does not exist sets no error; only a real failure stops the export
    // before anything is written.
    std::filesystem::remove(file, removeError);
    if (removeError) Fail(file, removeError.message());

    lxw_workbook* workbook = workbook_new(file.c_str());
    if (workbook == nullptr) Fail(file, "de werkmap kon niet worden aangemaakt");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, texts::TabResults);
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);

    lxw_error error = LXW_NO_ERROR;
    auto write = [&](lxw_row_t row, lxw_col_t column, const std::string& text, lxw_format* format) {
        // After the first failed write every later write is skipped, so the first error is the one
        // reported; an empty text leaves its cell blank.
        if (error != LXW_NO_ERROR || text.empty()) return;
        error = worksheet_write_string(sheet, row, column, text.c_str(), format);
    };
    for (int column = 0; column < LogColumnCount; ++column) {
        const auto col = static_cast<lxw_col_t>(column);
        worksheet_set_column(sheet, col, col, ColumnWidths[column], nullptr);
        write(0, col, LogColumnCaption(static_cast<LogColumn>(column)), bold);
    }
    lxw_row_t row = 1;
    for (const TLogTableRow& line : table.Rows()) {
        for (int column = 0; column < LogColumnCount; ++column) {
            write(row, static_cast<lxw_col_t>(column), LogCellText(line, static_cast<LogColumn>(column)), nullptr);
        }
        ++row;
    }
    // The workbook is closed before either error is reported, so a write error does not leave it
    // open.
    const lxw_error closing = workbook_close(workbook);
    if (error != LXW_NO_ERROR) Fail(file, lxw_strerror(error));
    if (closing != LXW_NO_ERROR) Fail(file, lxw_strerror(closing));
}

}  // namespace brugwerk::window
