// Writes .xlsx workbooks for tests with libxlsxwriter, from a table of cells
// per worksheet: text, numbers, dates, booleans, formulas with their cached
// result, and blank cells that carry only a format.
//
//   WorksheetTable sheet{"Blad1", {{TextCell("Naam"), NumberCell(12.5)},
//                                  {DateCell(2013, 12, 31), BooleanCell(true)}}};
//   WriteWorkbook(path, {sheet});
#pragma once

#include <string>
#include <vector>

namespace brugwerk::test {

struct WorkbookCell {
    enum class Kind { None, Text, Number, Date, Boolean, Formula, FormulaText, Blank };
    Kind CellKind = Kind::None;   // None: no cell is written
    std::string Text;             // Text; the cached result of FormulaText
    double Number = 0;            // Number; the cached result of Formula
    int Year = 0, Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    bool Boolean = false;
    std::string Formula;          // "=A1+1"
    std::string NumberFormat;     // Number, Date and Blank: the cell's format code
};

WorkbookCell TextCell(std::string text);
WorkbookCell NumberCell(double number, std::string numberFormat = "");
WorkbookCell DateCell(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                      std::string numberFormat = "dd-mm-yyyy");
WorkbookCell BooleanCell(bool value);
WorkbookCell FormulaCell(std::string formula, double cachedResult);
WorkbookCell FormulaTextCell(std::string formula, std::string cachedResult);
// A cell with a format and no value (Excel keeps it; it holds no value).
WorkbookCell BlankCell(std::string numberFormat = "0.00");

struct WorksheetTable {
    std::string Name;
    // Rows[r][c] is the cell of source row r + 1, column c + 1.
    std::vector<std::vector<WorkbookCell>> Rows;

    // Places a cell at 1-based row and column, growing the table.
    void Set(int row, int column, WorkbookCell cell);
};

// Writes the workbook; throws std::runtime_error when libxlsxwriter fails.
void WriteWorkbook(const std::string& path, const std::vector<WorksheetTable>& sheets);

}  // namespace brugwerk::test
