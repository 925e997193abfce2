/*
 * Builds xlsx packages for tests from hand-written XML. MinimalWorkbook and StylesXml produce the
 * part texts, and WriteZip packs a list of named parts into a zip file with libzip. WriteZip adds
 * the parts in list order, so a test can change or drop entries of the returned list before
 * zipping.
 */
#include "RawWorkbook.h"

#include <zip.h>

#include <stdexcept>

namespace brugwerk::test {

void WriteZip(const std::string& path, const ZipParts& parts) {
    // libzip fills this with its error code when opening fails; only the path goes into the
    // message.
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot create zip " + path);
    for (const auto& [name, content] : parts) {
        // With freep 0, libzip reads the caller's buffer without taking it over. The data must
        // stay valid until zip_close, which happens before this function returns.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE) < 0) {
            // A source that zip_file_add refused still belongs to the caller; once it has been
            // added, the archive owns it.
            if (source != nullptr) zip_source_free(source);
            // Discarding drops the partly built archive without writing it.
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name + " to " + path);
        }
    }
    // libzip writes the file only in zip_close; when that fails, the archive stays open and must
    // still be discarded.
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write zip " + path);
    }
}

ZipParts MinimalWorkbook(const std::string& sheetData, const std::string& sharedStrings,
                         const std::string& styles, const std::string& workbookProperties) {
    const std::string relationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    // Left unclosed so that relationships for shared strings and styles can be appended first.
    std::string workbookRelations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" + relationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    ZipParts parts;
    // Only a default content type for .xml is declared, with no override per part.
    parts.emplace_back("[Content_Types].xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    parts.emplace_back("_rels/.rels",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + relationships +
                           "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    parts.emplace_back("xl/workbook.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                       "xmlns:r=\"" + relationships + "\">" + workbookProperties +
                           "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    parts.emplace_back("xl/worksheets/sheet1.xml",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                       "<sheetData>" + sheetData + "</sheetData></worksheet>");
    // Shared strings and styles are included only when given, each under its own fixed
    // relationship id, rId2 and rId3.
    if (!sharedStrings.empty()) {
        workbookRelations += "<Relationship Id=\"rId2\" Type=\"" + relationships +
                             "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.emplace_back("xl/sharedStrings.xml", sharedStrings);
    }
    if (!styles.empty()) {
        workbookRelations += "<Relationship Id=\"rId3\" Type=\"" + relationships +
                             "/styles\" Target=\"styles.xml\"/>";
        parts.emplace_back("xl/styles.xml", styles);
    }
    workbookRelations += "</Relationships>";
    // Added last because its content depends on which optional parts were included.
    parts.emplace_back("xl/_rels/workbook.xml.rels", workbookRelations);
    return parts;
}

std::string StylesXml(const std::vector<int>& cellFormatIds,
                      const std::vector<std::pair<int, std::string>>& customFormats) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                      "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    // The codes are inserted as given, so they must already be escaped for an XML attribute.
    if (!customFormats.empty()) {
        xml += "<numFmts>";
        for (const auto& [id, code] : customFormats) {
            xml += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" + code + "\"/>";
        }
        xml += "</numFmts>";
    }
    // cellStyleXfs must not count as cell formats.
    xml += "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>";
    // The entries keep the order of the list, so a cell with style index s gets number format
    // cellFormatIds[s].
    for (int id : cellFormatIds) xml += "<xf numFmtId=\"" + std::to_string(id) + "\"/>";
    xml += "</cellXfs></styleSheet>";
    return xml;
}

}  // namespace brugwerk::test
