// Writes the benchmark's source files: a workbook and a delimited text file
// with the same rows of ten columns (codes, descriptions, groups, whole
// numbers, prices, fractions, dates, date-times, amounts, remarks).
//
//   bench_make_sources <workbook.xlsx> <text.csv> [rows]
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Sixteen words; a description picks two of them with r % 16 and (r / 16) % 16, so the same pair
// comes back every 256 rows.
const char* const Words[] = {"schroef", "moer", "bout", "ring", "plug", "haak", "veer", "pen",
                             "klem", "beugel", "strip", "buis", "plaat", "hoek", "kap", "dop"};
const char* const Groups[] = {"IJZERWAREN", "BEVESTIGING", "SANITAIR", "ELEKTRA", "GEREEDSCHAP"};

// One generated row; the workbook and the text file both take their values from it, so the two
// sources carry the same data.
struct Row {
    std::string code, description, group, remark;
    int quantity;
    double price, fraction, amount;
    int year, month, day, hour, minute, second;
};

// Builds row r (0-based) from r alone, so two runs with the same count give the same rows. For r =
// 20: code "ART0000020", description "plug moer 20mm", group index 0, remark "uit voorraad", price
// 58380 / 100 = 583.80, fraction 20 / 7, amount 2094580 / 100 = 20945.80, date 21-09-2020 and time
// 20:20:20.
Row MakeRow(long r) {
    Row row;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "ART%07ld", r);
    row.code = buffer;
    row.description = std::string(Words[r % 16]) + " " + Words[(r / 16) % 16] + " " + std::to_string(r % 97) + "mm";
    row.group = Groups[r % 5];
    row.remark = r % 3 == 0 ? "levering per pallet" : (r % 3 == 1 ? "op bestelling" : "uit voorraad");
    row.quantity = static_cast<int>(r % 1000);
    row.price = static_cast<double>((r * 7919) % 100000) / 100.0;
    row.fraction = static_cast<double>(r % 1000) / 7.0;
    row.amount = static_cast<double>((r * 104729) % 100000000) / 100.0;
    row.year = 2000 + static_cast<int>(r % 25);
    row.month = 1 + static_cast<int>(r % 12);
    // The day stays in 1..28, so every year and month pair gives a valid date.
    row.day = 1 + static_cast<int>(r % 28);
    row.hour = static_cast<int>(r % 24);
    row.minute = static_cast<int>(r % 60);
    row.second = static_cast<int>((r * 7) % 60);
    return row;
}

int Fail(const char* what) {
    std::fprintf(stderr, "bench_make_sources: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Fail("usage: bench_make_sources <workbook.xlsx> <text.csv> [rows]");
    long rows = argc > 3 ? std::atol(argv[3]) : 100000;

    // Shared strings, as Excel writes them (libxlsxwriter's constant-memory
    // mode would write inline strings instead).
    lxw_workbook* workbook = workbook_new(argv[1]);
    if (workbook == nullptr) return Fail("cannot create the workbook");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Artikelen");
    // These number formats make the cells read back as dates, date-times and two-decimal amounts
    // instead of bare numbers.
    lxw_format* date = workbook_add_format(workbook);
    format_set_num_format(date, "dd-mm-yyyy");
    lxw_format* dateTime = workbook_add_format(workbook);
    format_set_num_format(dateTime, "dd-mm-yyyy hh:mm:ss");
    lxw_format* money = workbook_add_format(workbook);
    format_set_num_format(money, "#,##0.00");

    std::FILE* text = std::fopen(argv[2], "wb");
    if (text == nullptr) return Fail("cannot create the text file");

    // The sheet has no header row, so sheet row r holds the same data as line r + 1 of the text
    // file.
    for (long r = 0; r < rows; ++r) {
        Row row = MakeRow(r);
        auto at = static_cast<lxw_row_t>(r);
        lxw_datetime day{row.year, row.month, row.day, 0, 0, 0};
        lxw_datetime moment{row.year, row.month, row.day, row.hour, row.minute, static_cast<double>(row.second)};
        worksheet_write_string(sheet, at, 0, row.code.c_str(), nullptr);
        worksheet_write_string(sheet, at, 1, row.description.c_str(), nullptr);
        worksheet_write_string(sheet, at, 2, row.group.c_str(), nullptr);
        worksheet_write_number(sheet, at, 3, row.quantity, nullptr);
        worksheet_write_number(sheet, at, 4, row.price, money);
        worksheet_write_number(sheet, at, 5, row.fraction, nullptr);
        worksheet_write_datetime(sheet, at, 6, &day, date);
        worksheet_write_datetime(sheet, at, 7, &moment, dateTime);
        worksheet_write_number(sheet, at, 8, row.amount, money);
        worksheet_write_string(sheet, at, 9, row.remark.c_str(), nullptr);

        // One semicolon-separated line ending in CRLF. The dates are written as dd-mm-yyyy to
        // match the workbook's formats, the remark is quoted, and %.15g keeps up to 15 significant
        // digits of the fraction.
        std::fprintf(text, "%s;%s;%s;%d;%.2f;%.15g;%02d-%02d-%04d;%02d-%02d-%04d %02d:%02d:%02d;%.2f;\"%s\"\r\n",
                     row.code.c_str(), row.description.c_str(), row.group.c_str(), row.quantity, row.price,
                     row.fraction, row.day, row.month, row.year, row.day, row.month, row.year, row.hour,
                     row.minute, row.second, row.amount, row.remark.c_str());
    }
    if (std::fclose(text) != 0) return Fail("cannot write the text file");
    // workbook_close is the call that writes the workbook to disk, so its error is only known
    // here.
    if (workbook_close(workbook) != LXW_NO_ERROR) return Fail("cannot write the workbook");
    return 0;
}
