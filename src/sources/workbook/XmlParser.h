// A streaming (SAX) parse of one workbook part. Workbook parts are nearly
// always plain XML (UTF-8, no DTD, comments or CDATA), which a scanner of
// our own reads several times faster than expat; at anything outside that
// plain form the scanner gives up and the part is read again from its start
// with expat, which then decides. Documents with a DOCTYPE or any entity
// declaration are refused before their declarations are processed, so no
// entity expansion (billion laughs) or external entity can take place.
// Element names reach the handler without their namespace prefix ("x:row"
// arrives as "row"); attribute names keep theirs.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace brugwerk {

class ZipPartStream;

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes`: name, value, name, value, ..., nullptr, as expat lists
    // them (the scanner lists them the same way).
    virtual void StartElement(std::string_view name, const char** attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    // Text may arrive in several pieces.
    virtual void Characters(const char* text, std::size_t length) = 0;
    // Forgets everything it was told: the document is told again from its
    // start (the scanner gave it up to expat).
    virtual void Restart() = 0;
};

// Where a document's bytes come from: fills up to `size` bytes of `buffer`
// and returns how many it wrote, 0 at the end; may throw.
using XmlSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// The local part of a qualified name.
inline std::string_view LocalName(const char* name) {
    // One pass: this runs for every element of a sheet.
    const char* local = name;
    const char* p = name;
    for (; *p != '\0'; ++p) {
        if (*p == ':') local = p + 1;
    }
    return std::string_view(local, static_cast<std::size_t>(p - local));
}

// The value of the attribute with this local name, or nullptr.
const char* Attribute(const char** attributes, std::string_view localName);

// Parses the whole part, calling the handler. An exception the handler
// throws stops the parse and is raised again from here. Throws
// SourceFileError: DtdRefused for DOCTYPE or entity declarations, Damaged
// for XML that is not well-formed (also a part cut short), and what the
// stream throws.
void ParseXml(ZipPartStream& part, XmlHandler& handler, const std::string& displayName);

// The expat half of ParseXml alone (the scanner is in XmlScanner.h), with
// the same failures.
void ParseXmlWithExpat(const XmlSource& source, XmlHandler& handler, const std::string& displayName);

}  // namespace brugwerk
