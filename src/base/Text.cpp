/*
 * Maps case and trims byte by byte. Each function copies or views its input and changes only the
 * ASCII bytes it names.
 */
#include "base/Text.h"

namespace base {

std::string LowerCaseAZ(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

std::string UpperCaseAZ(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::string_view TrimControls(std::string_view text) {
    // The unsigned comparison makes bytes 128-255, the parts of UTF-8 characters, count as text
    // and not as controls.
    auto isControl = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isControl(text[begin])) ++begin;
    while (end > begin && isControl(text[end - 1])) --end;
    // The result is a view into the caller's text, so it is valid only as long as that text;
    // all-blank input gives an empty view.
    return text.substr(begin, end - begin);
}

}  // namespace base
