// An import definition as readable UTF-8 text, one line per item, so that
// definitions can be reviewed, compared and kept under version control:
//
//   # Importdefinitie voor Brugwerk
//   mode "Debiteuren"
//   actie 4
//   eerste-rij 2
//   koppeling saldoveld="Debiteurnr." kolom="A" verplicht=1 vrijveld=0 vrijveldtabel="" standaardwaarde=""
//
// "mode", "actie" (0-255) and "eerste-rij" (1 up to 2147483647) appear
// once each, in any order; every "koppeling" line is one definition row, in
// file order. Its fields may stand in any order and may be left out (empty
// text, 0). Texts are in double quotes with the escapes \\ \" \n \r \t and
// \xHH (the character U+00HH). Empty lines and lines starting with '#' are
// ignored.
//
// FormatDefinitionText writes exactly one form, so text made by it and read
// back gives the same definition, and that definition gives the same text.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/ImportRecords.h"

namespace brugwerk {

// A line of definition text that cannot be read. what() is "regel N: reason".
class DefinitionTextError : public std::runtime_error {
public:
    DefinitionTextError(std::size_t line, const std::string& reason);
    std::size_t Line() const { return line_; }   // 1-based; 0 for the text as a whole
    const std::string& Reason() const { return reason_; }

private:
    std::size_t line_;
    std::string reason_;
};

// The text of a definition (mode name, action, first row and rows). A note
// names the version of a definition read from an older file.
std::string FormatDefinitionText(const TImportDefinitieContainer& definition);

// Reads definition text. The container gets marker 32323232 (it is written
// as version 3). Throws DefinitionTextError (Dutch) for the first line that
// cannot be read, for a text that a definition file cannot hold (a character
// outside Windows-1252, more than 255 characters) and for a missing "mode",
// "actie" or "eerste-rij".
TImportDefinitieContainer ParseDefinitionText(std::string_view text);

}  // namespace brugwerk
