// Writes the workbook of the end-to-end import benchmark: a header row and
// one organisation per row in the ten columns of the mode "Relaties" that a
// typical address list has (see RelatieRows.h).
//
//   bench_make_relaties <workbook.xlsx> [rows]
#include <xlsxwriter.h>

#include <cstdio>
#include <cstdlib>

#include "RelatieRows.h"

namespace {

int Fail(const char* what) {
    std::fprintf(stderr, "bench_make_relaties: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) return Fail("usage: bench_make_relaties <workbook.xlsx> [rows]");
    const long rows = argc > 2 ? std::atol(argv[2]) : 100000;
    if (rows < 1 || rows > 1000000) return Fail("rows: 1 to 1000000");

    // Shared strings, as Excel writes them.
    lxw_workbook* workbook = workbook_new(argv[1]);
    if (workbook == nullptr) return Fail("cannot create the workbook");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Relaties");
    for (std::size_t column = 0; column < relatiebench::Headers.size(); ++column) {
        worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(column), relatiebench::Headers[column], nullptr);
    }
    for (long r = 0; r < rows; ++r) {
        const relatiebench::Relatie relatie = relatiebench::MakeRelatie(r);
        const auto at = static_cast<lxw_row_t>(r + 1);
        worksheet_write_number(sheet, at, 0, static_cast<double>(relatie.Number), nullptr);
        const std::string* texts[] = {&relatie.Name,    &relatie.SearchName, &relatie.Street,
                                      &relatie.PostalCode, &relatie.City,   &relatie.Country,
                                      &relatie.Language, &relatie.Phone,    &relatie.Email};
        for (std::size_t i = 0; i < 9; ++i) {
            worksheet_write_string(sheet, at, static_cast<lxw_col_t>(i + 1), texts[i]->c_str(), nullptr);
        }
    }
    if (workbook_close(workbook) != LXW_NO_ERROR) return Fail("cannot write the workbook");
    return 0;
}
