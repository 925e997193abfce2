// saldobeheer: sets up and inspects the embedded Saldo server without SQL.
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "Arguments.h"
#include "saldo/Saldo.h"
#include "server/Catalogue.h"
#include "server/administration/Setup.h"

namespace {

using saldobeheer::Arguments;
using saldobeheer::UsageError;

// Printed unchanged by help, --help and -h; the option names it shows must match the sets that Run
// passes to Arguments.
const char* const Help =
    "Gebruik: saldobeheer <opdracht> [opties]\n"
    "\n"
    "Opdrachten:\n"
    "  init [--administratie NR] [--omschrijving TEKST] [--zoeknaam TEKST] [--databasenaam NAAM]\n"
    "       [--gebruiker NAAM --wachtwoord WACHTWOORD]\n"
    "      Maakt wat ontbreekt: het configuratiebestand, de systeemdatabase en de administratie\n"
    "      (standaard DEMO) met een demonstratieset codes; voegt de gebruiker toe of geeft hem\n"
    "      het nieuwe wachtwoord.\n"
    "  gebruiker --gebruiker NAAM --wachtwoord WACHTWOORD\n"
    "      Voegt een gebruiker toe of geeft een bestaande gebruiker een nieuw wachtwoord.\n"
    "  vrij-veld --administratie NR --tabel TABEL --naam NAAM --type tekst|getal|datum|janee\n"
    "            [--lengte N] [--factuuropdracht]\n"
    "      Definieert een vrij veld (kolom VV + naam). Een tekstveld heeft een lengte (1-255).\n"
    "  toon --tabel TABEL [--administratie NR]\n"
    "      Schrijft de records van een tabel als CSV; zonder --administratie uit de\n"
    "      systeemdatabase.\n"
    "  help\n"
    "      Toont deze tekst (ook: --help).\n"
    "\n"
    "De configuratie staat in $SALDO_CONFIG, of anders in saldo.conf in de map voor\n"
    "programmagegevens ($BRUGWERK_HOME, $XDG_DATA_HOME/brugwerk of ~/.local/share/brugwerk).\n";

// Quotes a field only when it holds a comma, double quote, CR or LF, doubling each quote inside:
// a"b,c becomes "a""b,c".
std::string CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

int Init(const Arguments& arguments) {
    saldo::server::AdministrationEntry entry;
    // The number defaults to DEMO, and the database name and search name default to the number.
    entry.Number = arguments.Value("administratie", "DEMO");
    entry.DbName = arguments.Value("databasenaam", entry.Number);
    entry.SearchName = arguments.Value("zoeknaam", entry.Number);
    entry.Description = arguments.Value("omschrijving", "Demonstratieadministratie " + entry.Number);
    const std::string user = arguments.Value("gebruiker");
    // Both options or neither: comparing the two Has results refuses a user without a password and
    // a password without a user.
    if (arguments.Has("gebruiker") != arguments.Has("wachtwoord")) {
        throw UsageError("Geef --gebruiker en --wachtwoord samen op.");
    }
    // Without --gebruiker, the user and password are passed on as empty strings.
    const saldo::server::InitResult result = saldo::server::Initialise(entry, user, arguments.Value("wachtwoord"));
    std::cout << (result.ConfigCreated ? "Configuratie aangemaakt: " : "Configuratie: ") << result.Config.File.string()
              << "\n";
    std::cout << "Administratie " << entry.Number << (result.AdministrationCreated ? " aangemaakt." : " bestond al.")
              << "\n";
    if (!user.empty()) std::cout << "Gebruiker " << user << " kan inloggen.\n";
    return 0;
}

int User(const Arguments& arguments) {
    // Both Required calls throw UsageError before SetUserPassword runs, so a missing option
    // changes nothing.
    const std::string user = arguments.Required("gebruiker");
    saldo::server::SetUserPassword(user, arguments.Required("wachtwoord"));
    std::cout << "Wachtwoord van gebruiker " << user << " ingesteld.\n";
    return 0;
}

int FreeField(const Arguments& arguments) {
    saldo::server::FreeFieldDefinition field;
    field.Table = arguments.Required("tabel");
    field.Name = arguments.Required("naam");
    const std::string type = arguments.Required("type");
    std::optional<saldo::server::FreeFieldType> parsed = saldo::server::ParseFreeFieldType(type);
    // A nullopt from ParseFreeFieldType means the type word is unknown.
    if (!parsed) throw UsageError("Onbekend type \"" + type + "\"; kies tekst, getal, datum of janee.");
    field.Type = *parsed;
    if (arguments.Has("lengte")) {
        const std::string length = arguments.Value("lengte");
        // Accepting only one to three digits keeps std::stoi from throwing or overflowing; here
        // any length from 0 to 999 passes.
        if (length.empty() || length.size() > 3 || length.find_first_not_of("0123456789") != std::string::npos) {
            throw UsageError("Ongeldige lengte \"" + length + "\".");
        }
        field.Length = std::stoi(length);
    }
    // Only text fields must have a length; other types may still give one.
    if (field.Type == saldo::server::FreeFieldType::Text && !arguments.Has("lengte")) {
        throw UsageError("Een vrij veld van type tekst heeft een --lengte nodig.");
    }
    field.InvoiceOrders = arguments.Has("factuuropdracht");
    // --administratie is read only after the field options have been checked, so those errors are
    // reported first.
    const std::string administration = arguments.Required("administratie");
    saldo::server::DefineFreeField(administration, field);
    std::cout << "Vrij veld " << field.Name << " toegevoegd aan tabel " << field.Table << " van administratie "
              << administration << ".\n";
    return 0;
}

int Show(const Arguments& arguments) {
    // Without --administratie, Value yields an empty administration number.
    const auto rows = saldo::server::TableContents(arguments.Value("administratie"), arguments.Required("tabel"));
    for (const auto& row : rows) {
        std::string line;
        // Cells are joined with commas, with no comma before the first cell or after the last.
        for (std::size_t i = 0; i < row.size(); ++i) line += (i == 0 ? "" : ",") + CsvField(row[i]);
        std::cout << line << "\n";
    }
    return 0;
}

// The first word is the command, and the remaining words are parsed with that command's own option
// sets, so an option that belongs to another command is refused as unknown.
int Run(const std::vector<std::string>& words) {
    if (words.empty()) throw UsageError("Geef een opdracht op.");
    const std::string& command = words.front();
    const std::vector<std::string> options(words.begin() + 1, words.end());
    // Help is handled before any Arguments is built, so words after it are ignored.
    if (command == "help" || command == "--help" || command == "-h") {
        std::cout << Help;
        return 0;
    }
    if (command == "init") {
        return Init(Arguments(options, {"administratie", "omschrijving", "zoeknaam", "databasenaam", "gebruiker", "wachtwoord"}, {}));
    }
    if (command == "gebruiker") return User(Arguments(options, {"gebruiker", "wachtwoord"}, {}));
    if (command == "vrij-veld") {
        return FreeField(Arguments(options, {"administratie", "tabel", "naam", "type", "lengte"}, {"factuuropdracht"}));
    }
    if (command == "toon") return Show(Arguments(options, {"administratie", "tabel"}, {}));
    throw UsageError("Onbekende opdracht \"" + command + "\".");
}

}  // namespace

// Exit code 2 for a usage error, with a hint to the help text, and 1 for any other exception.
// UsageError must be caught first because it derives from std::runtime_error.
int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const UsageError& error) {
        std::cerr << "saldobeheer: " << error.what() << "\nZie \"saldobeheer --help\".\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << "saldobeheer: " << error.what() << "\n";
        return 1;
    }
}
