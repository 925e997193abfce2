/*
 * Collects a reader's non-empty cell texts into one text block with an entry per cell, strips
 * control bytes, and refuses input past the cell or text limits.
 */
#include "sources/SheetData.h"

#include "sources/SourceFileError.h"

#include <algorithm>

namespace brugwerk {

void AppendCellText(std::string& out, std::string_view text) {
    // The compare is unsigned, so the bytes of multi-byte UTF-8 characters (0x80 and above) are
    // never removed.
    auto isControl = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\t' && c != '\n' && c != '\r';
    };
    // Texts without control bytes are appended in one piece; only the others are copied byte by
    // byte.
    if (std::none_of(text.begin(), text.end(), isControl)) {
        out.append(text);
        return;
    }
    for (char c : text) {
        if (!isControl(c)) out += c;
    }
}

void TSheetData::Add(int row, int column, std::string_view text, const TReadLimits& limits,
                     const std::string& displayName) {
    if (text.empty()) return;
    if (Cells.size() >= limits.MaxCells) {
        throw SourceFileError(SourceMessages::TooLarge(displayName, std::max(LastRow, row),
                                                       std::max(LastColumn, column)));
    }
    // Offsets into the block of texts have 32 bits.
    const std::uint64_t maxText = std::min<std::uint64_t>(limits.MaxText, 0xFFFFFFFFu);
    // Written as a subtraction so it cannot wrap: with 1 GiB allowed, 1 GiB - 10 held and 20
    // offered, the held size exceeds limit - 20, so TooMuchText is thrown.
    if (text.size() > maxText || Text.size() > maxText - text.size()) {
        throw SourceFileError(SourceMessages::TooMuchText(displayName, limits.MaxText));
    }
    const std::size_t offset = Text.size();
    AppendCellText(Text, text);
    // A text made only of control bytes adds nothing, so it gets no cell and does not move LastRow
    // or LastColumn.
    if (Text.size() == offset) return;
    Cells.push_back(TSheetCell{row, column, static_cast<std::uint32_t>(offset),
                               static_cast<std::uint32_t>(Text.size() - offset)});
    LastRow = std::max(LastRow, row);
    LastColumn = std::max(LastColumn, column);
}

}  // namespace brugwerk
