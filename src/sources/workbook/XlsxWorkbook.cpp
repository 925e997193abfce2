/*
 * Finds a workbook's parts by following its relationship files. ReadXlsxWorkbook reads the package
 * relationships to find the officeDocument part, falling back to xl/workbook.xml. It parses that
 * part for sheet names, relationship ids and the 1904 flag. It then reads the part's own
 * relationships to map each sheet to its worksheet part and to find the shared-strings and styles
 * parts. Targets become part names through ResolvePartName, and relationships whose target mode is
 * External are skipped.
 */
#include "sources/workbook/XlsxWorkbook.h"

#include "sources/SourceFileError.h"
#include "sources/workbook/XmlParser.h"
#include "sources/workbook/ZipArchive.h"

#include <map>
#include <memory>

namespace brugwerk {

namespace {

struct TRelationship {
    std::string Type;
    std::string Target;   // resolved part name
};

bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Relationship type URIs differ between transitional and strict OOXML;
// their last segment does not.
bool IsType(const TRelationship& relationship, std::string_view kind) {
    const std::string& type = relationship.Type;
    // The suffix must follow a slash and the type must be longer than the kind, so a type ending
    // in "/worksheet" matches "worksheet" while one ending in "/myworksheet" does not.
    return type.size() > kind.size() && EndsWith(type, kind) && type[type.size() - kind.size() - 1] == '/';
}

class RelationshipsHandler : public XmlHandler {
public:
    RelationshipsHandler(std::string sourcePart, std::map<std::string, TRelationship>& out)
        : sourcePart_(std::move(sourcePart)), out_(out) {}

    void StartElement(std::string_view name, const char** attributes) override {
        if (name != "Relationship") return;
        const char* id = Attribute(attributes, "Id");
        const char* type = Attribute(attributes, "Type");
        const char* target = Attribute(attributes, "Target");
        const char* mode = Attribute(attributes, "TargetMode");
        // Relationships lacking Id, Type or Target are skipped.
        if (id == nullptr || type == nullptr || target == nullptr) return;
        // External targets lie outside the package and have no part to open.
        if (mode != nullptr && std::string_view(mode) == "External") return;
        // A repeated Id keeps its last entry.
        out_[id] = TRelationship{type, ResolvePartName(sourcePart_, target)};
    }
    void EndElement(std::string_view) override {}
    void Characters(const char*, std::size_t) override {}
    // Empties the map that an abandoned first pass filled.
    void Restart() override { out_.clear(); }

private:
    std::string sourcePart_;
    std::map<std::string, TRelationship>& out_;
};

struct TSheetReference {
    std::string Name;
    std::string RelationshipId;
};

class WorkbookHandler : public XmlHandler {
public:
    std::vector<TSheetReference> Sheets;
    bool Date1904 = false;
    bool SawWorkbook = false;

    void StartElement(std::string_view name, const char** attributes) override {
        if (name == "workbook") {
            SawWorkbook = true;
        } else if (name == "sheet") {
            const char* sheetName = Attribute(attributes, "name");
            const char* id = Attribute(attributes, "id");
            // A missing name or id becomes an empty string; the sheet is kept later only if a
            // worksheet relationship has that id.
            Sheets.push_back({sheetName != nullptr ? sheetName : "", id != nullptr ? id : ""});
        } else if (name == "workbookPr") {
            const char* flag = Attribute(attributes, "date1904");
            if (flag != nullptr) {
                std::string_view value(flag);
                // Any other value, such as "0" or "false", selects the 1900 system.
                Date1904 = value == "1" || value == "true";
            }
        }
    }
    void EndElement(std::string_view) override {}
    void Characters(const char*, std::size_t) override {}
    void Restart() override {
        Sheets.clear();
        Date1904 = false;
        SawWorkbook = false;
    }
};

std::map<std::string, TRelationship> ReadRelationships(const ZipArchive& archive,
                                                       const std::string& sourcePart) {
    std::map<std::string, TRelationship> relationships;
    std::string folder;
    std::string file = sourcePart;
    // For "xl/workbook.xml" this gives "xl/_rels/workbook.xml.rels"; for the package itself (an
    // empty part name) it gives "_rels/.rels".
    if (std::size_t slash = sourcePart.rfind('/'); slash != std::string::npos) {
        folder = sourcePart.substr(0, slash + 1);
        file = sourcePart.substr(slash + 1);
    }
    std::unique_ptr<ZipPartStream> part = archive.Open(folder + "_rels/" + file + ".rels");
    // A part without a relationships file simply has no relationships.
    if (part) {
        RelationshipsHandler handler(sourcePart, relationships);
        ParseXml(*part, handler, archive.DisplayName());
    }
    return relationships;
}

}  // namespace

std::string ResolvePartName(const std::string& sourcePart, const std::string& target) {
    std::string path;
    // A leading slash makes the target relative to the package root.
    if (!target.empty() && target[0] == '/') {
        path = target.substr(1);
    } else {
        std::size_t slash = sourcePart.rfind('/');
        // Otherwise the target is relative to the source part's folder.
        path = (slash == std::string::npos ? std::string() : sourcePart.substr(0, slash + 1)) + target;
    }
    std::vector<std::string> segments;
    std::size_t start = 0;
    // The <= also takes the segment after the last slash.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." at the root is dropped instead of climbing past it: from "xl/workbook.xml",
            // "../../a.xml" gives "a.xml".
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string result;
    for (const std::string& segment : segments) {
        if (!result.empty()) result += '/';
        result += segment;
    }
    return result;
}

TXlsxWorkbook ReadXlsxWorkbook(const ZipArchive& archive) {
    const std::string& displayName = archive.DisplayName();

    std::string workbookPart;
    // The map is ordered by Id, so of several officeDocument relationships the one with the
    // smallest Id wins.
    for (const auto& [id, relationship] : ReadRelationships(archive, "")) {
        if (IsType(relationship, "officeDocument")) {
            workbookPart = relationship.Target;
            break;
        }
    }
    if (workbookPart.empty()) workbookPart = "xl/workbook.xml";

    std::unique_ptr<ZipPartStream> part = archive.Open(workbookPart);
    if (!part) throw SourceFileError(SourceMessages::NotAWorkbook(displayName));
    WorkbookHandler handler;
    ParseXml(*part, handler, displayName);
    // A part that parses but has no workbook element is not a workbook either.
    if (!handler.SawWorkbook) throw SourceFileError(SourceMessages::NotAWorkbook(displayName));

    std::map<std::string, TRelationship> relationships = ReadRelationships(archive, workbookPart);

    TXlsxWorkbook workbook;
    workbook.Date1904 = handler.Date1904;
    for (const TSheetReference& sheet : handler.Sheets) {
        auto found = relationships.find(sheet.RelationshipId);
        // Sheets whose id has no relationship, or whose relationship is not a worksheet, are left
        // out; the rest keep workbook order.
        if (found == relationships.end() || !IsType(found->second, "worksheet")) continue;
        workbook.Worksheets.push_back({sheet.Name, found->second.Target});
    }
    for (const auto& [id, relationship] : relationships) {
        // If several exist, the one with the largest Id wins.
        if (IsType(relationship, "sharedStrings")) workbook.SharedStringsPart = relationship.Target;
        if (IsType(relationship, "styles")) workbook.StylesPart = relationship.Target;
    }
    return workbook;
}

}  // namespace brugwerk
