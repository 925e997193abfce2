/*
 * Backs the import records: captions and flag sets for the four action codes, mapping-table access
 * by 1-based position or name, appends that cut texts to their lengths, and the source grid. The
 * grid keeps all cell text in one string block plus a row-major span of offset and length per
 * cell. An overwritten cell leaves its old text behind, counted in unused_, until Compact repacks
 * the block. A reader can instead adopt a whole block and point cells into it with PlaceCell.
 */
#include "engine/ImportRecords.h"

#include <algorithm>
#include <stdexcept>

namespace brugwerk {

namespace {

// Cuts UTF-8 text to at most `length` characters.
std::string Cut(std::string text, std::size_t length) {
    // Counts a character at each byte not of the form 10xxxxxx and cuts at the first byte of
    // character length + 1: "ébc" (C3 A9 62 63) with length 2 counts at bytes 0 and 2 and is cut
    // at byte 3 to "éb".
    std::size_t characters = 0;
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if ((static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) {
            if (characters == length) {
                text.resize(pos);
                break;
            }
            ++characters;
        }
    }
    return text;
}

}  // namespace

std::string_view ActionCaption(int action) {
    switch (action) {
        case ActionAddNew: return "Alleen nieuwe toevoegen";
        case ActionModifyExisting: return "Alleen bestaande wijzigen";
        case ActionDeleteExisting: return "Bestaande verwijderen";
        case ActionAddOrModify: return "Nieuwe toevoegen/bestaande wijzigen";
        default: return {};
    }
}

TActionFlags Actions(std::initializer_list<int> codes) {
    TActionFlags flags;
    for (int code : codes) {
        if (code < 1 || code > 4) throw std::invalid_argument("ongeldige actiecode");
        flags.Flags[static_cast<std::size_t>(code - 1)] = true;
    }
    return flags;
}

// Exact, case-sensitive match; positions are 1-based so that 0 can mean an unknown name.
int TMappingTable::FieldPosition(std::string_view name) {
    for (std::size_t i = 0; i < FieldNames.size(); ++i) {
        if (FieldNames[i] == name) return static_cast<int>(i) + 1;
    }
    return 0;
}

std::string TMappingTable::FieldText(std::size_t row, int position) const {
    const TMappingRow& r = Rows.at(row);
    switch (position) {
        case 1: return r.KOLOM;
        case 2: return r.SALDOVELD;
        case 3: return std::to_string(r.VERPLICHT);
        case 4: return r.SOURCEFILECOLINDEX ? std::to_string(*r.SOURCEFILECOLINDEX) : std::string();
        case 5: return std::to_string(r.VRIJVELD);
        case 6: return r.VRIJVELDTABEL;
        case 7: return r.STANDAARDWAARDE;
        default: throw std::out_of_range("mapping table has no field " + std::to_string(position));
    }
}

std::string TMappingTable::FieldText(std::size_t row, std::string_view name) const {
    int position = FieldPosition(name);
    if (position == 0) throw std::out_of_range("mapping table has no field " + std::string(name));
    return FieldText(row, position);
}

// Lengths are counted in characters, not bytes, so a multi-byte character is never split.
void TMappingTable::Append(TMappingRow row) {
    row.KOLOM = Cut(std::move(row.KOLOM), KolomLength);
    row.SALDOVELD = Cut(std::move(row.SALDOVELD), SaldoveldLength);
    row.VRIJVELDTABEL = Cut(std::move(row.VRIJVELDTABEL), VrijveldtabelLength);
    row.STANDAARDWAARDE = Cut(std::move(row.STANDAARDWAARDE), StandaardwaardeLength);
    Rows.push_back(std::move(row));
}

void TSourceGrid::SetSize(int cols, int rows) {
    if (cols < 0) cols = 0;
    if (rows < 0) rows = 0;
    // With the column count unchanged, the kept rows keep their row-major indices, so resizing the
    // span vector is enough and new cells are empty spans.
    if (cols == cols_) {
        cells_.resize(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
        rows_ = rows;
        return;
    }
    // Otherwise each kept cell moves to its new index: going from 3 to 2 columns, cell (1, 1)
    // moves from 1 * 3 + 1 = 4 to 1 * 2 + 1 = 3, and cells outside the overlap are dropped.
    std::vector<Span> cells(static_cast<std::size_t>(cols) * static_cast<std::size_t>(rows));
    int keepCols = std::min(cols, cols_);
    int keepRows = std::min(rows, rows_);
    for (int r = 0; r < keepRows; ++r) {
        for (int c = 0; c < keepCols; ++c) {
            cells[static_cast<std::size_t>(r) * cols + c] = cells_[static_cast<std::size_t>(r) * cols_ + c];
        }
    }
    cells_ = std::move(cells);
    cols_ = cols;
    rows_ = rows;
}

std::string_view TSourceGrid::Cell(int col, int row) const {
    // Cells out of range read as empty text, which is how the data helper's row just past the last
    // reads empty.
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return {};
    const Span span = cells_[static_cast<std::size_t>(row) * cols_ + col];
    return std::string_view(text_).substr(span.Offset, span.Length);
}

void TSourceGrid::SetCell(int col, int row, std::string_view text) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    // A text of the grid itself would move when the block grows or is
    // compacted below.
    std::string own;
    if (!text.empty() && text.data() >= text_.data() && text.data() < text_.data() + text_.size()) {
        own.assign(text);
        text = own;
    }
    Span& span = cells_[static_cast<std::size_t>(row) * cols_ + col];
    unused_ += span.Length;
    span = Span{};
    // An empty text only clears the cell; otherwise dead text is compacted away once it passes 1
    // MiB and half the block, so a 3 MiB block with 2 MiB dead shrinks to 1 MiB.
    if (text.empty()) return;
    // Overwritten texts stay in the block until they are half of it.
    if (unused_ > (1u << 20) && unused_ > text_.size() / 2) Compact();
    // The limit test subtracts so the size sum cannot overflow; one more compaction is tried
    // before giving up.
    if (text.size() > MaxText - text_.size()) {
        Compact();
        if (text.size() > MaxText - text_.size()) {
            throw std::length_error("De cellen van het bronbestand bevatten samen te veel tekst.");
        }
    }
    const std::size_t offset = text_.size();
    text_.append(text);
    cells_[static_cast<std::size_t>(row) * cols_ + col] =
        Span{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(text.size())};
}

void TSourceGrid::AdoptText(std::string text) {
    if (text.size() > MaxText) {
        throw std::length_error("De cellen van het bronbestand bevatten samen te veel tekst.");
    }
    // All spans are cleared before the block is replaced, so no cell points into the old text.
    std::fill(cells_.begin(), cells_.end(), Span{});
    text_ = std::move(text);
    // Counted as in use: the reader is about to place its cells.
    unused_ = 0;
}

void TSourceGrid::PlaceCell(int col, int row, std::size_t offset, std::size_t length) {
    if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return;
    // Tested without adding offset and length, so the check cannot overflow; the span must lie
    // inside the adopted block.
    if (offset > text_.size() || length > text_.size() - offset) {
        throw std::out_of_range("source grid: span outside its text");
    }
    Span& span = cells_[static_cast<std::size_t>(row) * cols_ + col];
    unused_ += span.Length;
    span = Span{static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length)};
}

void TSourceGrid::Clear() {
    cols_ = 0;
    rows_ = 0;
    cells_ = {};
    text_ = {};
    unused_ = 0;
}

// Copies each non-empty cell's text in row-major order into a fresh block and re-points its span;
// zero-length spans are reset to offset 0, and no dead text remains.
void TSourceGrid::Compact() {
    std::string text;
    for (Span& span : cells_) {
        if (span.Length == 0) {
            span = Span{};
            continue;
        }
        const std::size_t offset = text.size();
        text.append(text_, span.Offset, span.Length);
        span.Offset = static_cast<std::uint32_t>(offset);
    }
    text_ = std::move(text);
    unused_ = 0;
}

}  // namespace brugwerk
