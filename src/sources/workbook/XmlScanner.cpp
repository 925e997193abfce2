/*
 * Reads a workbook part in fixed chunks into one buffer and walks it token by token, sending start
 * tags, end tags and decoded text straight to the handler. Run drives the loop: each token goes to
 * Markup or Text, which answer Ok after consuming it, Incomplete when the buffer ends inside it
 * (Run then reads more), or Refused at anything outside the plain subset, which ends the scan as
 * GaveUp. Open element names are kept in one string with a stack of start offsets, so end tags are
 * matched without an allocation per element. Text and attribute values are decoded in place in the
 * buffer.
 */
#include "sources/workbook/XmlScanner.h"

#include "sources/workbook/XmlText.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

namespace {

// Reads as large as expat's, so both see the source in the same steps.
constexpr std::size_t ChunkSize = 256 * 1024;
// The longest tag or text run kept whole; longer ones go to expat.
constexpr std::size_t MaxPending = std::size_t{1} << 20;
// No start tag is taken once this many elements are open; the document then goes to expat.
constexpr std::size_t MaxDepth = 256;
// A tag with more attributes than this is refused. The attributes_ and list_ arrays are sized from
// it, list_ with room for each name and value plus the closing nullptr.
constexpr std::size_t MaxAttributes = 32;

// These four are the only white-space characters the scanner takes.
bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Plain name characters: 2 may start a name, 1 only follow.
constexpr std::array<unsigned char, 256> MakeNameClasses() {
    // Every other byte, including ':' and all bytes from 0x80 up, stays 0, so a name holding one
    // is refused and left to expat.
    std::array<unsigned char, 256> classes{};
    for (int c = 'a'; c <= 'z'; ++c) classes[static_cast<std::size_t>(c)] = 2;
    for (int c = 'A'; c <= 'Z'; ++c) classes[static_cast<std::size_t>(c)] = 2;
    classes['_'] = 2;
    for (int c = '0'; c <= '9'; ++c) classes[static_cast<std::size_t>(c)] = 1;
    classes['-'] = classes['.'] = 1;
    return classes;
}
constexpr std::array<unsigned char, 256> NameClasses = MakeNameClasses();

bool IsNameStart(char c) { return NameClasses[static_cast<unsigned char>(c)] == 2; }
bool IsNameChar(char c) { return NameClasses[static_cast<unsigned char>(c)] != 0; }

// Ok: the token was consumed. Incomplete: the buffer ends inside it, and more input may complete
// it. Refused: it is outside the subset, and the scan gives up.
enum class Parse { Ok, Incomplete, Refused };

// A plain name at `p`: ASCII letters, digits, '_', '-' and '.', and at most
// one ':' between two parts. Sets `end` past it.
Parse ScanName(const char* p, const char* limit, const char*& end) {
    // Running into the limit anywhere answers Incomplete rather than Refused, because the next
    // chunk may continue the name.
    if (p >= limit) return Parse::Incomplete;
    if (!IsNameStart(*p)) return Parse::Refused;
    bool colon = false;
    for (++p;; ++p) {
        if (p >= limit) return Parse::Incomplete;
        if (IsNameChar(*p)) continue;
        // Only the first ':' joins two parts, and it must be followed by a name start, as in
        // "x:row". A second one, as in "a:b:c", ends the name at "a:b", and the caller then
        // refuses the ':' it finds there.
        if (*p == ':' && !colon) {
            colon = true;
            if (p + 1 >= limit) return Parse::Incomplete;
            if (!IsNameStart(p[1])) return Parse::Refused;
            continue;
        }
        break;
    }
    end = p;
    return Parse::Ok;
}

// Works like LocalName, but over [name, end), because scanned names are not yet terminated.
std::string_view LocalPart(const char* name, const char* end) {
    const char* local = name;
    for (const char* p = name; p < end; ++p) {
        if (*p == ':') local = p + 1;
    }
    return std::string_view(local, static_cast<std::size_t>(end - local));
}

bool AllSpace(const char* p, const char* end) {
    for (; p < end; ++p) {
        if (!IsSpace(*p)) return false;
    }
    return true;
}

const char* SkipSpace(const char* p, const char* end) {
    while (p < end && IsSpace(*p)) ++p;
    return p;
}

// `<?xml version="1.0" encoding="UTF-8" standalone="yes"?>` and its
// variants (encoding and standalone optional, either quote). [p, gt] is the
// declaration up to its '>'.
bool PlainDeclaration(const char* p, const char* gt) {
    // At least one byte must stand between "<?xml" and a closing "?>"; end then points at the '?'.
    if (gt - p < 7 || gt[-1] != '?') return false;
    const char* end = gt - 1;
    p += 5;   // "<?xml"
    // Reads one pseudo-attribute after required white space. It moves p past the closing quote
    // only when the value is one of those listed; on any mismatch p stays where it was.
    auto pseudoAttribute = [&](std::string_view name, std::initializer_list<std::string_view> values) {
        const char* q = SkipSpace(p, end);
        if (q == p) return false;
        if (static_cast<std::size_t>(end - q) < name.size() || std::string_view(q, name.size()) != name) {
            return false;
        }
        q = SkipSpace(q + name.size(), end);
        if (q >= end || *q != '=') return false;
        q = SkipSpace(q + 1, end);
        if (q >= end || (*q != '"' && *q != '\'')) return false;
        char quote = *q++;
        const char* close = static_cast<const char*>(std::memchr(q, quote, static_cast<std::size_t>(end - q)));
        if (close == nullptr) return false;
        std::string_view value(q, static_cast<std::size_t>(close - q));
        for (std::string_view allowed : values) {
            if (value == allowed) {
                p = close + 1;
                return true;
            }
        }
        return false;
    };
    if (!pseudoAttribute("version", {"1.0"})) return false;
    const char* before = p;
    // Encoding and standalone are optional but must come in this order. A missing one leaves p
    // unchanged, so `<?xml version="1.0" standalone="yes"?>` passes: the encoding check fails and
    // standalone is then read from the same place.
    if (!pseudoAttribute("encoding", {"UTF-8", "utf-8"})) p = before;
    before = p;
    if (!pseudoAttribute("standalone", {"yes", "no"})) p = before;
    // Anything left over refuses the declaration, such as another encoding, which neither optional
    // check consumed, or an unknown pseudo-attribute.
    return SkipSpace(p, end) == end;
}

// Positions in the buffer of one attribute's name and of its value without the quotes, filled
// while a start tag is checked.
struct TAttributeSpan {
    const char* Name;
    const char* NameEnd;
    char* Value;
    char* ValueEnd;
};

class Scanner {
public:
    // The buffer holds up to MaxPending unconsumed bytes plus one ChunkSize read, the most Fill
    // ever needs.
    Scanner(const XmlSource& source, XmlHandler& handler)
        : source_(source), handler_(handler), buffer_(new char[MaxPending + ChunkSize]) {}

    ScanOutcome Run() {
        // A UTF-8 byte order mark is passed over; any other one leads to
        // text before the root, which is given up.
        while (end_ < 3 && !eof_) Fill();
        // The loop above reads until three bytes are there or the source ends, so a mark split
        // over short reads is still seen.
        if (end_ >= 3 && std::memcmp(buffer_.get(), "\xEF\xBB\xBF", 3) == 0) begin_ = 3;
        // Only the very first token may be the XML declaration. After any token, even leading
        // white space, a declaration is refused.
        bool atStart = true;
        for (;;) {
            if (begin_ == end_) {
                if (eof_) break;
                Fill();
                continue;
            }
            char* p = buffer_.get() + begin_;
            char* limit = buffer_.get() + end_;
            // A token starts at begin_: markup when it begins with '<', else a text run up to the
            // next '<'.
            Parse step = *p == '<' ? Markup(p, limit, atStart) : Text(p, limit);
            if (step == Parse::Refused) return ScanOutcome::GaveUp;
            if (step == Parse::Incomplete) {
                // At the end of the source an unfinished token is malformed or cut short, and a
                // token over MaxPending is too long to keep; both are left to expat. Keeping the
                // remainder at or below MaxPending is also what lets Fill append a full chunk.
                if (eof_ || end_ - begin_ > MaxPending) return ScanOutcome::GaveUp;
                Fill();
                continue;
            }
            atStart = false;
        }
        // Input that ends before the root is closed, or that has no root at all, gives up, so
        // expat reports it.
        return finished_ ? ScanOutcome::Parsed : ScanOutcome::GaveUp;
    }

private:
    // Moves what is left to the front and reads one more chunk after it.
    void Fill() {
        // Compacting keeps the unfinished token at the front, contiguous with the new chunk. Any
        // pointer into the buffer taken before a Fill is no longer valid after it.
        if (begin_ > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        std::size_t n = source_(buffer_.get() + end_, ChunkSize);
        // A zero-byte read marks the end, and Run never calls Fill after that.
        if (n == 0) eof_ = true;
        end_ += n;
    }

    // Marks everything before upTo as done; the next step starts there.
    void Consumed(const char* upTo) { begin_ = static_cast<std::size_t>(upTo - buffer_.get()); }

    Parse Text(char* p, char* limit) {
        char* lt = static_cast<char*>(std::memchr(p, '<', static_cast<std::size_t>(limit - p)));
        if (lt == nullptr) {
            // Without a '<' the run may go on in the next chunk, so it waits for more. Only at the
            // end of the source is it taken up to the buffer end.
            if (!eof_) return Parse::Incomplete;
            lt = limit;
        }
        if (stack_.empty()) {
            // Outside the root only white space is plain.
            if (!AllSpace(p, lt)) return Parse::Refused;
        } else {
            // Text inside the root is decoded in place. A run is only taken once its closing '<'
            // is in the buffer, so text between two tags reaches the handler whole.
            char* end = DecodeXmlText(p, lt, false);
            if (end == nullptr) return Parse::Refused;
            if (end > p) handler_.Characters(p, static_cast<std::size_t>(end - p));
        }
        Consumed(lt);
        return Parse::Ok;
    }

    Parse Markup(char* p, char* limit, bool atStart) {
        // Two bytes are needed to tell an end tag, a declaration and "<!" apart.
        if (limit - p < 2) return Parse::Incomplete;
        switch (p[1]) {
        case '/':
            return EndTag(p, limit);
        case '?': {
            // Only the declaration, only at the start; other processing
            // instructions go to expat.
            if (!atStart) return Parse::Refused;
            if (limit - p < 6) return Parse::Incomplete;
            if (std::memcmp(p, "<?xml", 5) != 0 || !IsSpace(p[5])) return Parse::Refused;
            char* gt = static_cast<char*>(std::memchr(p, '>', static_cast<std::size_t>(limit - p)));
            if (gt == nullptr) return Parse::Incomplete;
            if (!PlainDeclaration(p, gt)) return Parse::Refused;
            Consumed(gt + 1);
            return Parse::Ok;
        }
        // "<!" begins a comment, CDATA section or DOCTYPE, all of which are left to expat.
        case '!':
            return Parse::Refused;
        default:
            return StartTag(p, limit);
        }
    }

    Parse EndTag(char* p, char* limit) {
        const char* nameEnd = nullptr;
        // The name as written, prefix included, must equal the innermost open name byte for byte.
        Parse name = ScanName(p + 2, limit, nameEnd);
        if (name != Parse::Ok) return name;
        const char* q = SkipSpace(nameEnd, limit);
        if (q >= limit) return Parse::Incomplete;
        // An end tag with no element open is malformed.
        if (*q != '>' || stack_.empty()) return Parse::Refused;
        std::string_view closing(p + 2, static_cast<std::size_t>(nameEnd - (p + 2)));
        std::size_t start = stack_.back();
        // Byte by byte: names are short, a library compare costs more.
        if (names_.size() - start != closing.size()) return Parse::Refused;
        for (std::size_t i = 0; i < closing.size(); ++i) {
            if (names_[start + i] != closing[i]) return Parse::Refused;
        }
        // Truncating names_ to this element's start offset pops its name.
        names_.resize(start);
        stack_.pop_back();
        // Closing the outermost element finishes the document: after it, only white space may
        // follow, and any start tag is refused.
        if (stack_.empty()) finished_ = true;
        Consumed(q + 1);
        // Like expat here, the handler is given only the local part of the name.
        handler_.EndElement(LocalPart(p + 2, nameEnd));
        return Parse::Ok;
    }

    Parse StartTag(char* p, char* limit) {
        if (finished_) return Parse::Refused;   // a second root
        const char* nameStart = p + 1;
        const char* nameEnd = nullptr;
        Parse parse = ScanName(nameStart, limit, nameEnd);
        if (parse != Parse::Ok) return parse;

        // First the whole tag is checked, then decoded: a tag cut off by
        // the end of the buffer is read again once more has come in.
        std::size_t count = 0;
        const char* q = nameEnd;
        bool empty = false;
        // Each pass reads either the tag's end or white space followed by one name="value" pair.
        // Values are only located here, not decoded.
        for (;;) {
            if (q >= limit) return Parse::Incomplete;
            if (*q == '>') break;
            if (*q == '/') {
                if (q + 1 >= limit) return Parse::Incomplete;
                if (q[1] != '>') return Parse::Refused;
                empty = true;
                ++q;
                break;
            }
            // Attributes must be parted from the name and from each other by white space.
            if (!IsSpace(*q)) return Parse::Refused;
            q = SkipSpace(q, limit);
            if (q >= limit) return Parse::Incomplete;
            if (*q == '>' || *q == '/') continue;
            if (count == MaxAttributes) return Parse::Refused;
            TAttributeSpan& attribute = attributes_[count++];
            attribute.Name = q;
            parse = ScanName(q, limit, attribute.NameEnd);
            if (parse != Parse::Ok) return parse;
            q = SkipSpace(attribute.NameEnd, limit);
            if (q >= limit) return Parse::Incomplete;
            if (*q != '=') return Parse::Refused;
            q = SkipSpace(q + 1, limit);
            if (q >= limit) return Parse::Incomplete;
            if (*q != '"' && *q != '\'') return Parse::Refused;
            char* value = const_cast<char*>(q + 1);
            // The value ends at the next matching quote, so the other quote character may appear
            // inside it.
            char* close = static_cast<char*>(std::memchr(value, *q, static_cast<std::size_t>(limit - value)));
            if (close == nullptr) return Parse::Incomplete;
            attribute.Value = value;
            attribute.ValueEnd = close;
            q = close + 1;
        }
        const char* tagEnd = q + 1;

        // Once MaxDepth elements are open, no further start tag is taken, not even a self-closing
        // one.
        if (stack_.size() == MaxDepth) return Parse::Refused;
        // Duplicate names, compared as written with their prefix, make the tag malformed. With at
        // most 32 attributes the pairwise check stays small.
        for (std::size_t i = 0; i < count; ++i) {
            std::string_view name(attributes_[i].Name, static_cast<std::size_t>(attributes_[i].NameEnd - attributes_[i].Name));
            for (std::size_t j = 0; j < i; ++j) {
                std::string_view other(attributes_[j].Name,
                                       static_cast<std::size_t>(attributes_[j].NameEnd - attributes_[j].Name));
                if (name == other) return Parse::Refused;
            }
        }
        // Decoding waits until the whole tag is known to be in the buffer, because decoding in
        // place cannot be undone for a re-read after more input arrives.
        for (std::size_t i = 0; i < count; ++i) {
            // The decoded end is at or before the closing quote, so the terminating zero
            // overwrites only bytes already read.
            char* valueEnd = DecodeXmlText(attributes_[i].Value, attributes_[i].ValueEnd, true);
            if (valueEnd == nullptr) return Parse::Refused;
            *valueEnd = '\0';
            // The name ends at '=' or white space, both already read.
            *const_cast<char*>(attributes_[i].NameEnd) = '\0';
            // The list points into buffer_, which the next Fill moves, so its pointers hold only
            // during the StartElement call.
            list_[2 * i] = attributes_[i].Name;
            list_[2 * i + 1] = attributes_[i].Value;
        }
        list_[2 * count] = nullptr;

        std::string_view local = LocalPart(nameStart, nameEnd);
        Consumed(tagEnd);
        // A self-closing tag is reported as a start and an end. When it is the root, it also
        // finishes the document.
        if (empty) {
            if (stack_.empty()) finished_ = true;
            handler_.StartElement(local, list_.data());
            handler_.EndElement(local);
        } else {
            // The name is stored with its prefix, because the end tag is matched against it as
            // written.
            stack_.push_back(names_.size());
            names_.append(nameStart, nameEnd);
            handler_.StartElement(local, list_.data());
        }
        return Parse::Ok;
    }

    const XmlSource& source_;
    XmlHandler& handler_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool finished_ = false;   // the root has been closed
    std::string names_;       // the open elements' names, one after another
    std::vector<std::size_t> stack_;   // where each starts in names_
    // Scratch space for the current start tag, reused by each one.
    std::array<TAttributeSpan, MaxAttributes> attributes_{};
    // The name, value, ..., nullptr list handed to StartElement.
    std::array<const char*, 2 * MaxAttributes + 1> list_{};
};

}  // namespace

// Each call uses a fresh Scanner, so no state carries over between documents.
ScanOutcome ScanPlainXml(const XmlSource& source, XmlHandler& handler) {
    return Scanner(source, handler).Run();
}

}  // namespace brugwerk
