// The 130 spreadsheet column letters a mapping can name: "A" to "Z", then
// "AA" to "DZ". A column's 0-based position in this table is its index in
// the mapping (SOURCEFILECOLINDEX).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace brugwerk {

inline constexpr int ColumnLetterCount = 130;

using TColumnLetters = std::array<std::string, ColumnLetterCount>;

// The table, built once.
const TColumnLetters& ColumnLetters();

// 0-based position of the first letter equal to `letter` (exact, case-
// sensitive); -1 when the table does not hold it.
int ColumnIndex(std::string_view letter);

}  // namespace brugwerk
