/*
 * Parses the words after the command into a map from option name to value. Each word must start
 * with "--"; a switch stores an empty value and a valued option consumes the word after it. Has,
 * Value and Required then only read that map.
 */
#include "Arguments.h"

namespace saldobeheer {

Arguments::Arguments(const std::vector<std::string>& words, const std::set<std::string>& valued,
                     const std::set<std::string>& switches) {
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word.rfind("--", 0) != 0) throw UsageError("Onverwacht argument \"" + word + "\".");
        const std::string name = word.substr(2);
        // Duplicates are refused before the option's kind is checked, for switches and valued
        // options alike.
        if (values_.count(name) != 0) throw UsageError("Optie " + word + " is twee keer opgegeven.");
        if (switches.count(name) != 0) {
            // The empty value makes Has true, while Value returns "".
            values_[name] = "";
        } else if (valued.count(name) != 0) {
            if (i + 1 >= words.size()) throw UsageError("Optie " + word + " mist een waarde.");
            // The next word is taken as is, even when it starts with "--": "--naam --tabel" gives
            // naam the value "--tabel".
            values_[name] = words[++i];
        } else {
            throw UsageError("Onbekende optie " + word + ".");
        }
    }
}

bool Arguments::Has(const std::string& name) const { return values_.count(name) != 0; }

std::string Arguments::Value(const std::string& name, const std::string& fallback) const {
    auto found = values_.find(name);
    return found == values_.end() ? fallback : found->second;
}

std::string Arguments::Required(const std::string& name) const {
    auto found = values_.find(name);
    if (found == values_.end()) throw UsageError("Optie --" + name + " ontbreekt.");
    return found->second;
}

}  // namespace saldobeheer
