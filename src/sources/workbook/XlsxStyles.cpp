/*
 * Works out which cell styles show dates by reading the styles part once with StylesHandler. The
 * handler records, for each custom number format id, whether its code shows a date. It also
 * records the numFmtId of every xf inside cellXfs, in document order. ReadXlsxDateStyles turns
 * that list into one flag per entry, so a cell's s attribute indexes the result directly.
 */
#include "sources/workbook/XlsxStyles.h"

#include "sources/CellText.h"
#include "sources/workbook/XmlParser.h"
#include "sources/workbook/ZipArchive.h"

#include <cstdlib>
#include <map>
#include <memory>

namespace brugwerk {

namespace {

int NumberAttribute(const char** attributes, std::string_view name) {
    const char* value = Attribute(attributes, name);
    // A missing attribute counts as 0, as does text atoi cannot read.
    return value == nullptr ? 0 : std::atoi(value);
}

class StylesHandler : public XmlHandler {
public:
    std::map<int, bool> CustomIsDate;   // numFmtId -> format code shows a date
    std::vector<int> CellFormats;       // cellXfs entries: their numFmtId

    void StartElement(std::string_view name, const char** attributes) override {
        if (name == "numFmt") {
            const char* code = Attribute(attributes, "formatCode");
            // A later numFmt with the same id overwrites an earlier one.
            CustomIsDate[NumberAttribute(attributes, "numFmtId")] =
                code != nullptr && IsDateFormatCode(code);
        } else if (name == "cellXfs") {
            inCellFormats_ = true;
        } else if (name == "xf" && inCellFormats_) {
            CellFormats.push_back(NumberAttribute(attributes, "numFmtId"));
        }
    }
    void EndElement(std::string_view name) override {
        if (name == "cellXfs") inCellFormats_ = false;
    }
    void Characters(const char*, std::size_t) override {}
    void Restart() override {
        // Discards what an abandoned first pass gathered.
        CustomIsDate.clear();
        CellFormats.clear();
        inCellFormats_ = false;
    }

private:
    bool inCellFormats_ = false;
};

}  // namespace

std::vector<bool> ReadXlsxDateStyles(const ZipArchive& archive, const std::string& part) {
    std::vector<bool> dates;
    // Without a styles part there are no flags, and the sheet reader shows every number as a
    // number.
    if (part.empty()) return dates;
    std::unique_ptr<ZipPartStream> stream = archive.Open(part);
    if (!stream) return dates;
    StylesHandler handler;
    ParseXml(*stream, handler, archive.DisplayName());
    dates.reserve(handler.CellFormats.size());
    for (int id : handler.CellFormats) {
        // A workbook may redefine a built-in id with a code of its own.
        auto custom = handler.CustomIsDate.find(id);
        // For id 14 with no numFmt of its own, IsBuiltInDateFormat decides; once the workbook
        // defines numFmt 14, that code decides.
        dates.push_back(custom != handler.CustomIsDate.end() ? custom->second : IsBuiltInDateFormat(id));
    }
    return dates;
}

}  // namespace brugwerk
