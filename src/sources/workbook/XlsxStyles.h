// Which cell formats of an .xlsx workbook show dates: styles.xml maps a
// cell's style index (its "s" attribute) to a cellXfs entry, whose number
// format is built in (date ids 14-22, 45-47) or a custom format code.
#pragma once

#include <string>
#include <vector>

namespace brugwerk {

class ZipArchive;

// One flag per cellXfs entry, true for a date or time format. Empty when
// `part` is empty or missing. Throws what ParseXml throws.
std::vector<bool> ReadXlsxDateStyles(const ZipArchive& archive, const std::string& part);

}  // namespace brugwerk
