#include "engine/ImportError.h"

namespace brugwerk {

std::string Format(std::string pattern, std::initializer_list<std::string> values) {
    static constexpr std::string_view placeholder = "%s";
    std::size_t from = 0;
    for (const std::string& value : values) {
        std::size_t at = pattern.find(placeholder, from);
        if (at == std::string::npos) break;
        pattern.replace(at, placeholder.size(), value);
        // Continue after the inserted text, so a value that itself holds
        // "%s" is never filled in again.
        from = at + value.size();
    }
    return pattern;
}

}  // namespace brugwerk
