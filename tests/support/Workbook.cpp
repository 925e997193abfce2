/*
 * Turns WorksheetTable cell grids into an .xlsx file through libxlsxwriter. Each factory function
 * fills one WorkbookCell of a single kind, and Set places cells at 1-based positions.
 * WriteWorkbook walks every sheet row by row, maps Rows[r][c] to the library's 0-based row r and
 * column c, and chooses the write call by the cell's kind. Number formats are created once per
 * distinct code and shared by every cell that uses it. Any library error ends the write with
 * std::runtime_error after the workbook has been closed.
 */
#include "support/Workbook.h"

#include <xlsxwriter.h>

#include <map>
#include <stdexcept>

namespace brugwerk::test {

WorkbookCell TextCell(std::string text) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::Text;
    cell.Text = std::move(text);
    return cell;
}

WorkbookCell NumberCell(double number, std::string numberFormat) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::Number;
    cell.Number = number;
    cell.NumberFormat = std::move(numberFormat);
    return cell;
}

WorkbookCell DateCell(int year, int month, int day, int hour, int minute, int second,
                      std::string numberFormat) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::Date;
    cell.Year = year;
    cell.Month = month;
    cell.Day = day;
    cell.Hour = hour;
    cell.Minute = minute;
    cell.Second = second;
    cell.NumberFormat = std::move(numberFormat);
    return cell;
}

WorkbookCell BooleanCell(bool value) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::Boolean;
    cell.Boolean = value;
    return cell;
}

WorkbookCell FormulaCell(std::string formula, double cachedResult) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::Formula;
    cell.Formula = std::move(formula);
    // The cached result is stored as the formula's value, which is what a reader that does not
    // recalculate will show.
    cell.Number = cachedResult;
    return cell;
}

WorkbookCell FormulaTextCell(std::string formula, std::string cachedResult) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::FormulaText;
    cell.Formula = std::move(formula);
    cell.Text = std::move(cachedResult);
    return cell;
}

WorkbookCell BlankCell(std::string numberFormat) {
    WorkbookCell cell;
    cell.CellKind = WorkbookCell::Kind::Blank;
    cell.NumberFormat = std::move(numberFormat);
    return cell;
}

void WorksheetTable::Set(int row, int column, WorkbookCell cell) {
    // Example: Set(3, 2, cell) on an empty table grows Rows to three rows and the third row to two
    // cells, then puts the cell in Rows[2][1]. The cells skipped on the way stay Kind::None and
    // are not written. Rows that are already longer are never shrunk.
    if (row < 1 || column < 1) throw std::invalid_argument("rows and columns count from 1");
    if (Rows.size() < static_cast<std::size_t>(row)) Rows.resize(static_cast<std::size_t>(row));
    std::vector<WorkbookCell>& cells = Rows[static_cast<std::size_t>(row) - 1];
    if (cells.size() < static_cast<std::size_t>(column)) cells.resize(static_cast<std::size_t>(column));
    cells[static_cast<std::size_t>(column) - 1] = std::move(cell);
}

namespace {

// Turns any libxlsxwriter status other than LXW_NO_ERROR into std::runtime_error carrying the step
// name and the library's message.
void Check(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(std::string("libxlsxwriter: ") + what + ": " + lxw_strerror(error));
    }
}

}  // namespace

void WriteWorkbook(const std::string& path, const std::vector<WorksheetTable>& sheets) {
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (workbook == nullptr) throw std::runtime_error("libxlsxwriter cannot create " + path);
    std::map<std::string, lxw_format*> formats;
    // An empty code means no format (nullptr). Otherwise the same code always returns the same
    // lxw_format, so the workbook gets one format per distinct code.
    auto formatFor = [&](const std::string& code) -> lxw_format* {
        if (code.empty()) return nullptr;
        auto found = formats.find(code);
        if (found != formats.end()) return found->second;
        lxw_format* format = workbook_add_format(workbook);
        format_set_num_format(format, code.c_str());
        formats[code] = format;
        return format;
    };
    try {
        for (const WorksheetTable& sheet : sheets) {
            lxw_worksheet* worksheet =
                workbook_add_worksheet(workbook, sheet.Name.empty() ? nullptr : sheet.Name.c_str());
            if (worksheet == nullptr) throw std::runtime_error("libxlsxwriter cannot add sheet " + sheet.Name);
            for (std::size_t r = 0; r < sheet.Rows.size(); ++r) {
                for (std::size_t c = 0; c < sheet.Rows[r].size(); ++c) {
                    const WorkbookCell& cell = sheet.Rows[r][c];
                    auto row = static_cast<lxw_row_t>(r);
                    auto col = static_cast<lxw_col_t>(c);
                    switch (cell.CellKind) {
                    case WorkbookCell::Kind::None:
                        break;
                    case WorkbookCell::Kind::Text:
                        Check(worksheet_write_string(worksheet, row, col, cell.Text.c_str(), nullptr), "string");
                        break;
                    case WorkbookCell::Kind::Number:
                        Check(worksheet_write_number(worksheet, row, col, cell.Number,
                                                     formatFor(cell.NumberFormat)), "number");
                        break;
                    case WorkbookCell::Kind::Date: {
                        // lxw_datetime takes seconds as a double. The date format defaults to
                        // dd-mm-yyyy through DateCell.
                        lxw_datetime when{cell.Year, cell.Month, cell.Day, cell.Hour, cell.Minute,
                                          static_cast<double>(cell.Second)};
                        Check(worksheet_write_datetime(worksheet, row, col, &when,
                                                       formatFor(cell.NumberFormat)), "date");
                        break;
                    }
                    case WorkbookCell::Kind::Boolean:
                        Check(worksheet_write_boolean(worksheet, row, col, cell.Boolean ? 1 : 0, nullptr), "boolean");
                        break;
                    case WorkbookCell::Kind::Formula:
                        Check(worksheet_write_formula_num(worksheet, row, col, cell.Formula.c_str(), nullptr,
                                                          cell.Number), "formula");
                        break;
                    case WorkbookCell::Kind::FormulaText:
                        Check(worksheet_write_formula_str(worksheet, row, col, cell.Formula.c_str(), nullptr,
                                                          cell.Text.c_str()), "formula");
                        break;
                    case WorkbookCell::Kind::Blank:
                        Check(worksheet_write_blank(worksheet, row, col,
                                                    formatFor(cell.NumberFormat.empty() ? "0.00" : cell.NumberFormat)),
                              "blank");
                        break;
                    }
                }
            }
        }
    } catch (...) {
        // The workbook is closed to release it, and the original error is rethrown rather than any
        // error from closing.
        workbook_close(workbook);
        throw;
    }
    // Closing writes the file, so its status is checked as well.
    Check(workbook_close(workbook), "close");
}

}  // namespace brugwerk::test
