/*
 * Turns one worksheet's XML into TSheetData while ParseXml streams it. SheetHandler tracks the
 * current row and cell from element events and collects each cell's text in value_: from its v
 * element, or for inline strings from its t elements outside phonetic runs. When the cell ends,
 * that text is converted by the cell's type and style and added to the data; cells without text
 * are skipped. Shared strings, date-style flags and the 1904 flag come from TXlsxSheetContext. Row
 * and column numbers are checked against Excel's limits, and OnBlock runs once per RowBlockSize
 * ended rows.
 */
#include "sources/workbook/XlsxSheet.h"

#include "sources/CellText.h"
#include "sources/SourceFileError.h"
#include "sources/workbook/XlsxSharedStrings.h"
#include "sources/workbook/XmlParser.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstring>

namespace brugwerk {

namespace {

enum class CellType { Number, SharedString, InlineString, FormulaString, Boolean, Error, IsoDate };

// A missing or unrecognised t attribute is treated as a number.
CellType TypeOf(const char* t) {
    if (t == nullptr) return CellType::Number;
    std::string_view type(t);
    if (type == "s") return CellType::SharedString;
    if (type == "inlineStr") return CellType::InlineString;
    if (type == "str") return CellType::FormulaString;
    if (type == "b") return CellType::Boolean;
    if (type == "e") return CellType::Error;
    if (type == "d") return CellType::IsoDate;
    return CellType::Number;
}

// Up to nine plain digits, the usual form of the numbers in a sheet's
// markup, read without the general parser. False for anything else.
bool SmallNumber(std::string_view text, long long& value) {
    // Nine digits stay below 10^9, so result cannot overflow; "123" gives 123, while "12a" or
    // longer text returns false and value is left untouched.
    if (text.empty() || text.size() > 9) return false;
    long long result = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    value = result;
    return true;
}

bool ParsePositive(std::string_view text, long long& value) {
    // Zero fails, since row numbers start at 1; text over nine digits such as "1048576000" goes to
    // from_chars, which must also consume every byte.
    if (SmallNumber(text, value)) return value > 0;
    value = 0;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && value > 0;
}

// "2023-01-05T10:30:00" or "2023-01-05" (ISO 8601 cells, t="d").
std::string IsoDateText(const std::string& value) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // sscanf returns the count of fields it matched: 6 for a full timestamp, 3 for "2023-01-05",
    // whose time fields then stay 0.
    int fields = std::sscanf(value.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d", &year, &month, &day, &hour,
                             &minute, &second);
    if (fields < 3) {
        // A time alone: "10:30:00".
        if (std::sscanf(value.c_str(), "%2d:%2d:%2d", &hour, &minute, &second) == 3) {
            // A time without a date gets the fixed date 1899-12-30, so DateText always receives a
            // full timestamp.
            return DateText(1899, 12, 30, hour, minute, second);
        }
        // Text matching neither form is kept as the file wrote it.
        return value;
    }
    return DateText(year, month, day, hour, minute, second);
}

class SheetHandler : public XmlHandler {
public:
    SheetHandler(const TXlsxSheetContext& context, const TSheetReadOptions& options,
                 const std::string& displayName, TSheetData& data)
        : context_(context), options_(options), displayName_(displayName), data_(data) {}

    // Told apart by length and first letter: this runs for every element.
    void StartElement(std::string_view name, const char** attributes) override {
        if (name.size() == 1) {
            switch (name[0]) {
            case 'c': StartCell(attributes); break;
            // A v counts only inside a cell and outside inline text, so v elements anywhere else
            // add nothing.
            case 'v': if (inCell_ && !inInline_) capturing_ = true; break;
            // Inline text is captured only outside phonetic runs; several rich-text runs append to
            // the same value_.
            case 't': if (inInline_ && phonetic_ == 0) capturing_ = true; break;
            default: break;
            }
        } else if (name == "row") {
            StartRow(attributes);
        } else if (name == "is") {
            if (inCell_) inInline_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        }
    }

    void EndElement(std::string_view name) override {
        if (name.size() == 1) {
            switch (name[0]) {
            case 'v': case 't': capturing_ = false; break;
            // Guarded by inCell_, so an end tag for a cell that was never started is ignored.
            case 'c': if (inCell_) EndCell(); break;
            default: break;
            }
        } else if (name == "row") {
            // OnBlock runs each time the count of ended rows reaches a multiple of RowBlockSize;
            // rows are counted as read, not by their r numbers.
            if (++rowsRead_ % RowBlockSize == 0 && options_.OnBlock) options_.OnBlock();
        } else if (name == "is") {
            inInline_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        }
    }

    void Characters(const char* text, std::size_t length) override {
        if (!capturing_) return;
        // The text of one cell can arrive in several calls; the check keeps value_ within MaxText
        // across all of them.
        if (value_.size() + length > options_.Limits.MaxText) {
            throw SourceFileError(SourceMessages::TooMuchText(displayName_, options_.Limits.MaxText));
        }
        value_.append(text, length);
    }

    void Restart() override {
        // ParseXml calls this before a second parse, so cells and position from the abandoned
        // first pass are discarded.
        data_ = TSheetData();
        row_ = 0;
        column_ = 0;
        rowsRead_ = 0;
        inCell_ = false;
        inInline_ = false;
        capturing_ = false;
        phonetic_ = 0;
        value_.clear();
    }

private:
    void StartRow(const char** attributes) {
        // Without an r attribute a row follows the previous one: after row 4 comes row 5.
        long long number = row_ + 1;
        for (const char** a = attributes; *a != nullptr; a += 2) {
            // An r that is not a positive integer, such as "0" or "x", is reported with its text
            // as found.
            if (std::strcmp(a[0], "r") == 0 && !ParsePositive(a[1], number)) {
                throw SourceFileError(SourceMessages::CellOutOfRange(displayName_, std::string("rij ") + a[1]));
            }
        }
        // Also catches a row without r that follows row ExcelMaxRows.
        if (number > ExcelMaxRows) {
            throw SourceFileError(SourceMessages::CellOutOfRange(displayName_, "rij " + std::to_string(number)));
        }
        row_ = static_cast<int>(number);
        // Each row resets the implied column, so its first cell without r lands in column 1.
        column_ = 0;
    }

    void StartCell(const char** attributes) {
        const char* reference = nullptr;
        const char* type = nullptr;
        const char* style = nullptr;
        for (const char** a = attributes; *a != nullptr; a += 2) {
            const char* attributeName = a[0];
            // Only one-letter attribute names are considered; "cm" or a prefixed "x:r" is skipped.
            if (attributeName[0] == '\0' || attributeName[1] != '\0') continue;
            switch (attributeName[0]) {
            case 'r': reference = a[1]; break;
            case 't': type = a[1]; break;
            case 's': style = a[1]; break;
            default: break;
            }
        }
        if (reference != nullptr) {
            // A reference such as "C7" sets column 3 and row 7, whatever the enclosing row's
            // number.
            if (!ParseCellReference(reference, cellColumn_, cellRow_)) {
                throw SourceFileError(SourceMessages::CellOutOfRange(displayName_, reference));
            }
        } else {
            // Without r, a cell before any row element goes to row 1, and otherwise follows the
            // previous cell: after C5 comes D5.
            cellRow_ = row_ == 0 ? 1 : row_;
            cellColumn_ = column_ + 1;
            if (cellColumn_ > ExcelMaxColumns) {
                throw SourceFileError(SourceMessages::CellOutOfRange(
                    displayName_, "rij " + std::to_string(cellRow_) + " kolom " + std::to_string(cellColumn_)));
            }
        }
        cellType_ = TypeOf(type);
        // An unparsable s leaves the style at 0, because from_chars does not write on failure.
        cellStyle_ = 0;
        if (style != nullptr) {
            std::string_view text(style);
            long long small = 0;
            if (SmallNumber(text, small)) {
                cellStyle_ = static_cast<int>(small);
            } else {
                std::from_chars(text.data(), text.data() + text.size(), cellStyle_);
            }
        }
        value_.clear();
        inCell_ = true;
        inInline_ = false;
        capturing_ = false;
    }

    void EndCell() {
        inCell_ = false;
        inInline_ = false;
        capturing_ = false;
        // Updated even for an empty cell, so a later cell without r still counts from it.
        column_ = cellColumn_;
        // A cell with no value text adds nothing, even if it has a type or style.
        if (value_.empty()) return;
        data_.Add(cellRow_, cellColumn_, CellText(), options_.Limits, displayName_);
    }

    // The text of the cell that ends: a view of the shared string or of
    // value_, which is rewritten where the text differs from the markup.
    std::string_view CellText() {
        switch (cellType_) {
        case CellType::SharedString: {
            // The v text indexes the table: "3" gives its fourth string. A non-numeric, negative
            // or too large index, or a missing table, throws; the index stays -1 when nothing
            // parsed.
            long long index = -1;
            bool parsed = SmallNumber(value_, index) ||
                          std::from_chars(value_.data(), value_.data() + value_.size(), index).ec == std::errc();
            const TXlsxSharedStrings* strings = context_.SharedStrings;
            if (!parsed || index < 0 || strings == nullptr ||
                static_cast<unsigned long long>(index) >= strings->Size()) {
                throw SourceFileError(SourceMessages::SharedStringMissing(displayName_, index));
            }
            // The view points into the shared table, not into value_.
            return strings->At(static_cast<std::size_t>(index));
        }
        case CellType::InlineString:
        case CellType::FormulaString:
            // Inline and formula strings may hold _xHHHH_ escapes; shared strings were already
            // decoded when the table was read.
            DecodeXlsxEscapes(value_);
            return value_;
        case CellType::Boolean:
            // Any value other than "1" or "true" counts as false.
            value_ = BooleanText(value_ == "1" || value_ == "true");
            return value_;
        case CellType::Error:
            // Error values such as "#N/A" pass through as written.
            return value_;
        case CellType::IsoDate:
            value_ = IsoDateText(value_);
            return value_;
        case CellType::Number:
            break;
        }
        // A number whose style is a date format and that parses completely as a double becomes
        // date text; if SerialDateText gives no date, it falls through to number formatting.
        if (IsDateStyle()) {
            double serial = 0;
            auto result = std::from_chars(value_.data(), value_.data() + value_.size(), serial);
            if (result.ec == std::errc() && result.ptr == value_.data() + value_.size()) {
                if (std::optional<std::string> date = SerialDateText(serial, context_.Date1904)) {
                    value_ = std::move(*date);
                    return value_;
                }
            }
        }
        // StoredNumberText writes the number with the chosen decimal separator.
        if (std::optional<std::string> number = StoredNumberText(value_, options_.DecimalSeparator)) {
            value_ = std::move(*number);
        }
        // Not a number after all: keep what the file holds.
        return value_;
    }

    bool IsDateStyle() const {
        const std::vector<bool>* styles = context_.DateStyles;
        // False when there is no style table or the index falls outside it, so such cells are
        // shown as numbers.
        return styles != nullptr && cellStyle_ >= 0 &&
               static_cast<std::size_t>(cellStyle_) < styles->size() &&
               (*styles)[static_cast<std::size_t>(cellStyle_)];
    }

    const TXlsxSheetContext& context_;
    const TSheetReadOptions& options_;
    const std::string& displayName_;
    TSheetData& data_;

    int row_ = 0;          // current row number
    int column_ = 0;       // column of the previous cell in the row
    long long rowsRead_ = 0;

    bool inCell_ = false;
    bool inInline_ = false;
    bool capturing_ = false;
    int phonetic_ = 0;
    // Position of the current cell, taken from its r or implied by row_ and column_.
    int cellRow_ = 0;
    int cellColumn_ = 0;
    int cellStyle_ = 0;
    CellType cellType_ = CellType::Number;
    std::string value_;
};

}  // namespace

bool ParseCellReference(std::string_view reference, int& column, int& row) {
    std::size_t i = 0;
    long long col = 0;
    // Only upper-case letters count, read as bijective base 26: "A" is 1, "Z" 26, "AB" 1×26+2 =
    // 28. The limit check inside the loop stops long letter runs from overflowing.
    while (i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z') {
        col = col * 26 + (reference[i] - 'A' + 1);
        if (col > ExcelMaxColumns) return false;
        ++i;
    }
    // A reference must start with a letter; "12" alone is refused.
    if (i == 0) return false;
    long long number = 0;
    // The rest must be a positive row no larger than ExcelMaxRows with nothing after it, so "A0"
    // and "A1x" fail.
    if (!ParsePositive(reference.substr(i), number) || number > ExcelMaxRows) return false;
    column = static_cast<int>(col);
    row = static_cast<int>(number);
    return true;
}

TSheetData ReadXlsxSheet(ZipPartStream& part, const TXlsxSheetContext& context,
                         const TSheetReadOptions& options, const std::string& displayName) {
    TSheetData data;
    // The handler writes into data as cells end; if ParseXml restarts it, only the final pass's
    // cells remain.
    SheetHandler handler(context, options, displayName, data);
    ParseXml(part, handler, displayName);
    return data;
}

}  // namespace brugwerk
