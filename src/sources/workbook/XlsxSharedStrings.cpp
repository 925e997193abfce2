#include "sources/workbook/XlsxSharedStrings.h"

#include "sources/workbook/XmlParser.h"
#include "sources/workbook/ZipArchive.h"

#include <cstdlib>

#include "base/Utf8.h"
#include <memory>

namespace brugwerk {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(std::vector<std::string>& strings) : strings_(strings) {}

    void StartElement(std::string_view name, const char** attributes) override {
        if (name == "si") {
            current_.clear();
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "t" && phonetic_ == 0) {
            inText_ = true;
        } else if (name == "sst") {
            if (const char* count = Attribute(attributes, "uniqueCount")) {
                // A hint only; a bogus count must not reserve memory.
                unsigned long hint = std::strtoul(count, nullptr, 10);
                if (hint < 1000000) strings_.reserve(hint);
            }
        }
    }
    void EndElement(std::string_view name) override {
        if (name == "t") {
            inText_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "si") {
            DecodeXlsxEscapes(current_);
            strings_.push_back(std::move(current_));
            current_.clear();
        }
    }
    void Characters(const char* text, std::size_t length) override {
        if (inText_) current_.append(text, length);
    }
    void Restart() override {
        strings_.clear();
        current_.clear();
        phonetic_ = 0;
        inText_ = false;
    }

private:
    std::vector<std::string>& strings_;
    std::string current_;
    int phonetic_ = 0;
    bool inText_ = false;
};

}  // namespace

void DecodeXlsxEscapes(std::string& text) {
    std::size_t at = text.find("_x");
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && text[i + 6] == '_') {
            int h[4] = {HexValue(text[i + 2]), HexValue(text[i + 3]), HexValue(text[i + 4]),
                        HexValue(text[i + 5])};
            if (h[0] >= 0 && h[1] >= 0 && h[2] >= 0 && h[3] >= 0) {
                unsigned code = static_cast<unsigned>((h[0] << 12) | (h[1] << 8) | (h[2] << 4) | h[3]);
                // Surrogate halves are no characters; leave such an escape alone.
                if (code < 0xD800 || code > 0xDFFF) {
                    base::AppendUtf8(out, static_cast<char32_t>(code));
                    i += 7;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    text = std::move(out);
}

std::vector<std::string> ReadXlsxSharedStrings(const ZipArchive& archive, const std::string& part) {
    std::vector<std::string> strings;
    if (part.empty()) return strings;
    std::unique_ptr<ZipPartStream> stream = archive.Open(part);
    if (!stream) return strings;
    SharedStringsHandler handler(strings);
    ParseXml(*stream, handler, archive.DisplayName());
    return strings;
}

}  // namespace brugwerk
