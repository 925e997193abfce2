// Any bytes as an ini file: reading never crashes, unchanged text comes back
// byte for byte, and setting one value changes that value and no other.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "sources/settings/IniFile.h"

using namespace brugwerk;

namespace {

struct Key {
    std::string_view section;
    std::string_view key;
};

constexpr std::array<Key, 5> Keys{{
    {"ALGEMEEN", "Administratie"},
    {"Algemeen", "SaldoWachtwoord"},
    {"ADO", "ConnectionString"},
    {"a", "b"},
    {"x]", "y"},   // not a valid section name: SetValue refuses it
}};

constexpr std::array<std::string_view, 8> Values{
    "", "MVL05", " spaties ", "\"", "\"x\"", "a=b;c", "%ADMINISTRATIE%", "\t"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TIniDocument document(text);
    if (document.Text() != text) std::abort();

    const Key& changed = Keys[data[0] % Keys.size()];
    std::string_view value = Values[(data[0] / Keys.size()) % Values.size()];
    std::array<std::optional<std::string>, Keys.size()> before;
    for (std::size_t i = 0; i < Keys.size(); ++i) before[i] = document.Value(Keys[i].section, Keys[i].key);
    try {
        document.SetValue(changed.section, changed.key, value);
    } catch (const std::invalid_argument&) {
        if (changed.section != "x]") std::abort();
        return 0;
    }
    TIniDocument reread(document.Text());
    for (std::size_t i = 0; i < Keys.size(); ++i) {
        std::optional<std::string> now = reread.Value(Keys[i].section, Keys[i].key);
        bool same = SameName(Keys[i].section, changed.section) && SameName(Keys[i].key, changed.key);
        if (same ? now != value : now != before[i]) std::abort();
    }
    return 0;
}
