// The error raised inside a row: its message is the Dutch text the user
// reads. The base class turns any error into a failed row.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace brugwerk {

class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills the "%s" placeholders of a message with the values, in order:
// Format("Verplicht veld: %s is niet gevuld.", {"Naam"}). Placeholders left
// over stay as they are; values left over are ignored; a "%s" inside a value
// is not filled.
std::string Format(std::string pattern, std::initializer_list<std::string> values);

}  // namespace brugwerk
