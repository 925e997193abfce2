/*
 * Builds the letter table lazily, once, as a function-local static, and looks letters up in it by
 * linear search.
 */
#include "engine/ColumnLetters.h"

namespace brugwerk {

const TColumnLetters& ColumnLetters() {
    static const TColumnLetters letters = [] {
        TColumnLetters table;
        for (int i = 0; i < ColumnLetterCount; ++i) {
            std::string letter;
            // From index 26 a leading letter is added. 26 gives "AA"; 129 gives 129/26 = 4, so
            // 'D', and 129%26 = 25, so 'Z', making "DZ".
            if (i >= 26) letter += static_cast<char>('A' + i / 26 - 1);
            letter += static_cast<char>('A' + i % 26);
            table[static_cast<std::size_t>(i)] = letter;
        }
        return table;
    }();
    return letters;
}

int ColumnIndex(std::string_view letter) {
    const TColumnLetters& letters = ColumnLetters();
    for (int i = 0; i < ColumnLetterCount; ++i) {
        if (letters[static_cast<std::size_t>(i)] == letter) return i;
    }
    return -1;
}

}  // namespace brugwerk
