// Any bytes as the embedded server's configuration (saldo.conf), read as if
// it lay in one of a few folders, blanks and quotes included: reading never
// crashes, fails only with the server's Dutch error, and a configuration
// that reads gives connection strings for an administration or refuses it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "saldo/Saldo.h"
#include "server/administration/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr std::array<std::string_view, 5> Folders{
        "/data/saldo", "/data/mijn map", "/data/a\"b", "/data/a\"b c", "/data/a  b"};
    const std::string_view folder = Folders[data[0] % Folders.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        const saldo::server::ServerConfig config =
            saldo::server::ParseConfig(text, std::string(folder) + "/saldo.conf", std::string(folder));
        for (std::string_view name : {"DEMO", "a b", "x\"y"}) {
            try {
                config.AdministrationDatabase(std::string(name));
            } catch (const saldo::Error&) {
            }
        }
    } catch (const saldo::Error&) {
    }
    return 0;
}
