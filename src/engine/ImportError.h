// The error raised inside a row: its message is the Dutch text the user
// reads. The base class turns any error into a failed row.
#pragma once

#include <stdexcept>
#include <string>

namespace brugwerk {

class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Fills the first "%s" of a message with `value` (and so on for further
// arguments): Format("Verplicht veld: %s is niet gevuld.", "Naam").
std::string Format(std::string pattern, std::initializer_list<std::string> values);

}  // namespace brugwerk
