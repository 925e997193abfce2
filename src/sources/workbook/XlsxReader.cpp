/*
 * Lists and reads worksheets of an .xlsx archive. Each call parses the workbook part again to find
 * sheet names, part paths and the date system. ReadXlsxWorksheet then loads shared strings and
 * date styles and passes them, by pointer, to the sheet reader.
 */
#include "sources/workbook/XlsxReader.h"

#include "sources/SourceFileError.h"
#include "sources/workbook/XlsxSharedStrings.h"
#include "sources/workbook/XlsxSheet.h"
#include "sources/workbook/XlsxStyles.h"
#include "sources/workbook/XlsxWorkbook.h"
#include "sources/workbook/ZipArchive.h"

#include <memory>

namespace brugwerk {

std::vector<std::string> ListXlsxWorksheets(const ZipArchive& archive) {
    std::vector<std::string> names;
    for (const TXlsxSheetEntry& sheet : ReadXlsxWorkbook(archive).Worksheets) names.push_back(sheet.Name);
    return names;
}

TSheetData ReadXlsxWorksheet(const ZipArchive& archive, int number, const TSheetReadOptions& options) {
    const std::string& displayName = archive.DisplayName();
    TXlsxWorkbook workbook = ReadXlsxWorkbook(archive);
    // The sheet number is 1-based; 0, a negative number or one past the count is refused before
    // any part is opened.
    if (number < 1 || static_cast<std::size_t>(number) > workbook.Worksheets.size()) {
        throw SourceFileError(SourceMessages::NoSuchWorksheet(displayName, number));
    }
    const TXlsxSheetEntry& sheet = workbook.Worksheets[static_cast<std::size_t>(number) - 1];
    std::unique_ptr<ZipPartStream> part = archive.Open(sheet.Part);
    // A sheet listed in the workbook but missing from the archive makes the file Damaged.
    if (!part) throw SourceFileError(SourceMessages::Damaged(displayName));

    TXlsxSharedStrings sharedStrings = ReadXlsxSharedStrings(archive, workbook.SharedStringsPart, options.Limits);
    std::vector<bool> dateStyles = ReadXlsxDateStyles(archive, workbook.StylesPart);
    // The context holds pointers to locals, which stay valid because ReadXlsxSheet finishes before
    // they go out of scope.
    TXlsxSheetContext context{&sharedStrings, &dateStyles, workbook.Date1904};
    return ReadXlsxSheet(*part, context, options, displayName);
}

}  // namespace brugwerk
