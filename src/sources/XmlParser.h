// A streaming (SAX) parse of one workbook part with expat. Documents with a
// DOCTYPE or any entity declaration are refused before their declarations
// are processed, so no entity expansion (billion laughs) or external entity
// can take place. Element and attribute names reach the handler without
// their namespace prefix ("x:row" arrives as "row").
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brugwerk {

class ZipPartStream;

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // `attributes` is expat's list: name, value, name, value, ..., nullptr.
    virtual void StartElement(std::string_view name, const char** attributes) = 0;
    virtual void EndElement(std::string_view name) = 0;
    virtual void Characters(const char* text, std::size_t length) = 0;
};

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

}  // namespace brugwerk
