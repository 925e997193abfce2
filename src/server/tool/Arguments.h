// The command line of saldobeheer: a command followed by "--name value"
// options and "--name" switches.
#pragma once

#include <map>
#include <stdexcept>
#include <set>
#include <string>
#include <vector>

namespace saldobeheer {

// A wrong command line; what() is the Dutch text for the user.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Arguments {
public:
    // Reads the options after the command. `valued` options take a value,
    // `switches` take none; anything else is refused.
    Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
              const std::set<std::string>& switches);

    bool Has(const std::string& name) const;
    // The value, or `fallback` when the option was not given.
    std::string Value(const std::string& name, const std::string& fallback = "") const;
    // The value; throws UsageError when the option was not given.
    std::string Required(const std::string& name) const;

private:
    std::map<std::string, std::string> values_;
};

}  // namespace saldobeheer
