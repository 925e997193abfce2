// XML handler events as text, for holding the plain-XML scanner to expat:
// "<name a=[v]" for a start tag, "/name" for an end tag, "#text" for text
// (adjacent pieces joined). Header-only, so the fuzz targets can use it
// without the test library.
#pragma once

#include "sources/workbook/XmlParser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brugwerk::test {

class XmlEventRecorder : public XmlHandler {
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

// Hands out `document` (which must outlive the source) `piece` bytes at a time.
inline XmlSource InPieces(const std::string& document, std::size_t piece) {
    auto at = std::make_shared<std::size_t>(0);
    return [&document, piece, at](char* buffer, std::size_t size) {
        std::size_t n = std::min({piece, size, document.size() - *at});
        std::memcpy(buffer, document.data() + *at, n);
        *at += n;
        return n;
    };
}

}  // namespace brugwerk::test
