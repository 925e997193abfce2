// brugwerk-definitie: shows an import definition (.imp) as text and makes a
// definition from such text, so that definitions can be read, compared and
// kept under version control.
#include <cerrno>
#include <exception>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "base/AtomicFile.h"
#include "sources/definition/DefinitionText.h"
#include "sources/definition/ImportDefinition.h"

namespace {

constexpr std::string_view Program = "brugwerk-definitie";

constexpr std::string_view Help = R"(Gebruik:
  brugwerk-definitie toon BESTAND.imp         toont een importdefinitie als tekst
  brugwerk-definitie maak TEKST BESTAND.imp   maakt een importdefinitie (versie 3) uit tekst
  brugwerk-definitie --help                   toont deze uitleg

TEKST is een tekstbestand (UTF-8), of "-" voor de standaardinvoer. Een bestaand
BESTAND.imp wordt in zijn geheel vervangen. "toon" leest de versies 1, 2 en 3.

De tekst heeft een regel per onderdeel:

  # Importdefinitie voor Brugwerk
  mode "Debiteuren"
  actie 4
  eerste-rij 2
  koppeling saldoveld="Debiteurnr." kolom="A" verplicht=1 vrijveld=0 vrijveldtabel="" standaardwaarde=""

  mode        de naam van de importmode
  actie       1 alleen nieuwe toevoegen, 2 alleen bestaande wijzigen,
              3 bestaande verwijderen, 4 nieuwe toevoegen/bestaande wijzigen
              (0-255 wordt bewaard zoals het staat)
  eerste-rij  de eerste rij met gegevens in het importbestand
  koppeling   een veld van de mode of een vrij veld, in volgorde: de
              kolomletter ("A" tot "DZ") of leeg, verplicht en vrijveld 0 of 1,
              de tabel van een vrij veld en een vaste waarde voor elke rij

mode, actie en eerste-rij staan er elk precies een keer in. De velden van een
koppeling mogen in elke volgorde staan; een weggelaten veld is leeg of 0.
Teksten staan tussen dubbele aanhalingstekens, met \\ voor \, \" voor ",
\n, \r en \t voor regeleinde, terugloop en tab, en \xHH voor het teken U+00HH.
Een tekst bevat hoogstens 255 tekens uit Windows-1252. Lege regels en regels
die met # beginnen tellen niet mee.

Tekst die "toon" maakt, geeft met "maak" precies hetzelfde bestand terug.
)";

// Exit status 2 marks a wrong call; Fail uses 1 for errors during a valid call.
int Usage() {
    std::cerr << Program << ": verkeerde aanroep.\n\n" << Help;
    return 2;
}

int Fail(const std::string& message) {
    std::cerr << Program << ": " << message << "\n";
    return 1;
}

// Definition text spells out every byte of a definition file at most four
// times over.
constexpr std::size_t MaxTextSize = 4 * brugwerk::MaxDefinitionFileSize;

// "-" reads standard input under the same byte limit as a file; any other name is read through
// ReadFileUpTo.
std::string ReadText(const std::string& name, std::size_t maxBytes) {
    if (name != "-") return brugwerk::ReadFileUpTo(name, maxBytes);
    std::string text;
    char buffer[65536];
    // read() fails on the final partial chunk, but gcount() is still positive there, so those
    // bytes are appended before the loop ends.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        // The test is written as a subtraction so it cannot overflow, since text.size() never
        // exceeds maxBytes. The message gives the limit in kB: 262144 bytes shows as 256.
        if (static_cast<std::size_t>(std::cin.gcount()) > maxBytes - text.size()) {
            throw std::runtime_error("De standaardinvoer is te groot (meer dan " + std::to_string(maxBytes >> 10) +
                                     " kB).");
        }
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
    }
    // End of input sets failbit and eofbit, which is normal; only badbit counts as a read error.
    if (std::cin.bad()) throw std::runtime_error("De standaardinvoer kan niet gelezen worden.");
    return text;
}

// The definition is limited to MaxDefinitionFileSize and may also come from "-". Only a format
// error gets the "is geen importdefinitie" wording; read errors reach main's handler.
int Show(const std::string& file) {
    std::string content = ReadText(file, brugwerk::MaxDefinitionFileSize);
    brugwerk::TImportDefinitieContainer definition;
    try {
        definition = brugwerk::ParseImportDefinition(content);
    } catch (const brugwerk::DefinitionFormatError& error) {
        return Fail(file + " is geen importdefinitie: " + error.what());
    }
    std::cout << brugwerk::FormatDefinitionText(definition);
    // Flushing before checking the stream makes a write failure on stdout show up here with exit
    // status 1, rather than being lost at exit.
    std::cout.flush();
    if (!std::cout) return Fail("De tekst kan niet geschreven worden.");
    return 0;
}

// The text may be up to four times the size of a definition file. The output file is written only
// after the whole text has parsed, so a text error leaves an existing BESTAND.imp untouched.
int Make(const std::string& textFile, const std::string& file) {
    std::string text = ReadText(textFile, MaxTextSize);
    brugwerk::TImportDefinitieContainer definition;
    try {
        definition = brugwerk::ParseDefinitionText(text);
    } catch (const brugwerk::DefinitionTextError& error) {
        std::string where = textFile == "-" ? "de standaardinvoer" : textFile;
        // A Line() of 0 means the error has no line position, so the message is joined with ':'
        // instead of "op".
        if (error.Line() == 0) return Fail("Fout in " + where + ": " + error.what());
        return Fail("Fout in " + where + " op " + error.what());
    }
    // Errors from writing are not caught here; they reach main and end in Fail with exit status 1.
    brugwerk::WriteImportDefinition(file, definition);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With no arguments the command is empty, which matches nothing and ends in Usage.
    std::string command = argc > 1 ? argv[1] : "";
    try {
        // Help is given only as the sole argument; "toon" and "maak" need exactly one and two file
        // arguments, any other count is a wrong call.
        if (argc == 2 && (command == "--help" || command == "-h" || command == "help")) {
            std::cout << Help;
            return 0;
        }
        if (command == "toon" && argc == 3) return Show(argv[2]);
        if (command == "maak" && argc == 4) return Make(argv[2], argv[3]);
        return Usage();
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
