// The structure of an .xlsx workbook: which parts hold its worksheets (in
// workbook order), its shared strings and its styles, and its date system.
// Read from the package relationships, xl/workbook.xml and the workbook's
// relationships.
#pragma once

#include <string>
#include <vector>

namespace brugwerk {

class ZipArchive;

struct TXlsxSheetEntry {
    std::string Name;
    std::string Part;   // part name inside the zip, e.g. "xl/worksheets/sheet1.xml"
};

struct TXlsxWorkbook {
    // Worksheets only: chart sheets and other sheet kinds are left out, as
    // they hold no cells.
    std::vector<TXlsxSheetEntry> Worksheets;
    std::string SharedStringsPart;   // empty when the workbook has none
    std::string StylesPart;          // empty when the workbook has none
    bool Date1904 = false;
};

// Throws SourceFileError: NotAWorkbook when the zip holds no workbook part,
// DtdRefused or Damaged for its XML, and the archive's own failures.
TXlsxWorkbook ReadXlsxWorkbook(const ZipArchive& archive);

// The part name a relationship target points to, seen from `sourcePart`:
// "worksheets/sheet1.xml" from "xl/workbook.xml" is "xl/worksheets/sheet1.xml";
// an absolute target "/xl/x.xml" is "xl/x.xml"; "." and ".." are resolved.
std::string ResolvePartName(const std::string& sourcePart, const std::string& target);

}  // namespace brugwerk
