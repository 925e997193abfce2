// Holds the plain-XML scanner to expat on arbitrary bytes: whenever the
// scanner takes a document, expat must take it as well and tell a handler
// the same elements, attributes and texts. A document the scanner gives up
// is expat's alone. The source is cut into pieces of varying size, so that
// tokens straddle the scanner's reads.
#include "sources/SourceFileError.h"
#include "sources/XmlParser.h"
#include "sources/XmlScanner.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace brugwerk;

class Recorder : public XmlHandler {
public:
    std::vector<std::string> Events;

    void StartElement(std::string_view name, const char** attributes) override {
        std::string event = "<" + std::string(name);
        for (const char** a = attributes; *a != nullptr; a += 2) {
            event += ' ';
            event += a[0];
            event += "=[";
            event += a[1];
            event += ']';
        }
        Events.push_back(event);
    }
    void EndElement(std::string_view name) override { Events.push_back("/" + std::string(name)); }
    void Characters(const char* text, std::size_t length) override {
        if (Events.empty() || Events.back().front() != '#') Events.push_back("#");
        Events.back().append(text, length);
    }
    void Restart() override { Events.clear(); }
};

XmlSource InPieces(const std::string& document, std::size_t piece, std::size_t& at) {
    return [&document, piece, &at](char* buffer, std::size_t size) {
        std::size_t n = std::min({piece, size, document.size() - at});
        std::memcpy(buffer, document.data() + at, n);
        at += n;
        return n;
    };
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string document(reinterpret_cast<const char*>(data), size);
    const std::size_t piece = 1 + (size * 31 + (size > 0 ? data[size - 1] : 0)) % 97;

    Recorder scanned;
    std::size_t at = 0;
    if (ScanPlainXml(InPieces(document, piece, at), scanned) == ScanOutcome::GaveUp) return 0;

    Recorder parsed;
    at = 0;
    try {
        ParseXmlWithExpat(InPieces(document, document.size() + 1, at), parsed, "fuzz.xml");
    } catch (const SourceFileError&) {
        std::abort();   // the scanner took what expat refuses
    }
    if (parsed.Events != scanned.Events) std::abort();
    return 0;
}
