#include "sources/workbook/XlsReader.h"

#include "sources/CellText.h"
#include "sources/workbook/ChildProcess.h"
#include "sources/SourceFileError.h"

#include <freexl.h>

#include <cstdint>
#include <cstdio>

namespace brugwerk {

namespace {

// Owns a FreeXL handle.
class FreeXlWorkbook {
public:
    // metadataOnly opens with freexl_open_info, which is enough for sheet names; reading cells
    // needs the full freexl_open.
    FreeXlWorkbook(const std::string& path, bool metadataOnly) : path_(path) {
        int result = metadataOnly ? freexl_open_info(path.c_str(), &handle_)
                                  : freexl_open(path.c_str(), &handle_);
        if (result != FREEXL_OK) {
            // The handle is closed here because a throwing constructor never runs the destructor.
            if (handle_ != nullptr) freexl_close(handle_);
            handle_ = nullptr;
            Fail(result);
        }
        unsigned int protection = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
            protection == FREEXL_BIFF_OBFUSCATED) {
            freexl_close(handle_);
            handle_ = nullptr;
            throw SourceFileError(SourceMessages::PasswordProtected(path_));
        }
    }
    ~FreeXlWorkbook() {
        if (handle_ != nullptr) freexl_close(handle_);
    }
    FreeXlWorkbook(const FreeXlWorkbook&) = delete;
    FreeXlWorkbook& operator=(const FreeXlWorkbook&) = delete;

    const void* Handle() const { return handle_; }

    [[noreturn]] void Fail(int result) const {
        switch (result) {
        case FREEXL_FILE_NOT_FOUND:
            throw SourceFileError(SourceMessages::CannotOpen(path_));
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            throw SourceFileError(SourceMessages::NotAWorkbook(path_));
        case FREEXL_INSUFFICIENT_MEMORY:
            // Inside the child, bad_alloc is no SourceFileError, so RunInChild's catch-all sends
            // it as Damaged.
            throw std::bad_alloc();
        default:
            throw SourceFileError(SourceMessages::Damaged(path_));
        }
    }

    void Check(int result) const {
        if (result != FREEXL_OK) Fail(result);
    }

    unsigned int SheetCount() const {
        unsigned int count = 0;
        Check(freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count));
        return count;
    }

private:
    std::string path_;
    const void* handle_ = nullptr;
};

std::string TextOfValue(const FreeXL_CellValue& value, char decimalSeparator) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    switch (value.type) {
    case FREEXL_CELL_INT:
        return std::to_string(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberText(value.value.double_value, decimalSeparator);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return value.value.text_value != nullptr ? value.value.text_value : "";
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        // At least three fields must parse, so a date without a time still works: hour, minute and
        // second keep their initial 0.
        if (value.value.text_value != nullptr &&
            std::sscanf(value.value.text_value, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour,
                        &minute, &second) >= 3) {
            return DateText(year, month, day, hour, minute, second);
        }
        return value.value.text_value != nullptr ? value.value.text_value : "";
    case FREEXL_CELL_TIME:
        if (value.value.text_value != nullptr &&
            std::sscanf(value.value.text_value, "%d:%d:%d", &hour, &minute, &second) == 3) {
            // A bare time gets the fixed date 1899-12-30, so DateText always receives a full date.
            return DateText(1899, 12, 30, hour, minute, second);
        }
        return value.value.text_value != nullptr ? value.value.text_value : "";
    default:
        return "";
    }
}

}  // namespace

// What the child sends: 'N' and a text per worksheet name; 'C', row, column
// and text per cell with a value; 'B' after each block of rows.

std::vector<std::string> ListXlsWorksheets(const std::string& path) {
    std::vector<std::string> names;
    RunInChild(
        path,
        [&](TChildChannel& channel) {
            FreeXlWorkbook workbook(path, true);
            unsigned int count = workbook.SheetCount();
            // The cap keeps the cast to unsigned short below from wrapping; names past index 65535
            // are not listed.
            for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
                const char* name = nullptr;
                workbook.Check(freexl_get_worksheet_name(workbook.Handle(), static_cast<unsigned short>(i), &name));
                channel.Put('N');
                channel.Put(std::string(name != nullptr ? name : ""));
            }
        },
        [&](TChildReader& reader) {
            char kind = 0;
            std::string text;
            // Every record but 'Z' carries one text. 'E' raises the child's message, and any other
            // kind is taken as a name.
            while (reader.Byte(kind)) {
                if (kind == 'Z') return;
                if (!reader.Text(text)) break;
                if (kind == 'E') throw SourceFileError(text);
                names.push_back(text);
            }
            // Reached when the stream ends or breaks before 'Z', as when the child has crashed or
            // been killed.
            throw SourceFileError(SourceMessages::Damaged(path));
        });
    return names;
}

TSheetData ReadXlsWorksheet(const std::string& path, int number, const TSheetReadOptions& options) {
    TSheetData data;
    RunInChild(
        path,
        [&](TChildChannel& channel) {
            FreeXlWorkbook workbook(path, false);
            // The check runs in the child, so NoSuchWorksheet reaches the caller as an 'E' record
            // with its message.
            if (number < 1 || static_cast<unsigned int>(number) > workbook.SheetCount()) {
                throw SourceFileError(SourceMessages::NoSuchWorksheet(path, number));
            }
            const void* handle = workbook.Handle();
            // FreeXL numbers sheets from 0, the caller from 1.
            workbook.Check(freexl_select_active_worksheet(handle, static_cast<unsigned short>(number - 1)));
            unsigned int rows = 0;
            unsigned short columns = 0;
            workbook.Check(freexl_worksheet_dimensions(handle, &rows, &columns));
            for (unsigned int r = 0; r < rows; ++r) {
                for (unsigned short c = 0; c < columns; ++c) {
                    FreeXL_CellValue value;
                    workbook.Check(freexl_get_cell_value(handle, r, c, &value));
                    // Empty cells and values whose text comes out empty are not sent, which keeps
                    // the stream to cells with content.
                    if (value.type == FREEXL_CELL_NULL) continue;
                    std::string text = TextOfValue(value, options.DecimalSeparator);
                    if (text.empty()) continue;
                    channel.Put('C');
                    channel.Put(static_cast<std::uint32_t>(r + 1));
                    channel.Put(static_cast<std::uint32_t>(c + 1));
                    channel.Put(text);
                }
                // A 'B' follows every RowBlockSize-th row, counted from 1, so the parent can
                // report progress while the child is still working.
                if ((r + 1) % RowBlockSize == 0) channel.Put('B');
            }
        },
        [&](TChildReader& reader) {
            char kind = 0;
            std::uint32_t row = 0;
            std::uint32_t column = 0;
            std::string text;
            while (reader.Byte(kind)) {
                switch (kind) {
                case 'Z':
                    return;
                case 'B':
                    // OnBlock runs in the parent between records, never in the child.
                    if (options.OnBlock) options.OnBlock();
                    continue;
                case 'E':
                    // A break leaves the switch and then the loop at the final break, ending in
                    // Damaged; only 'Z' and handled records leave normally.
                    if (!reader.Text(text)) break;
                    throw SourceFileError(text);
                case 'C':
                    if (!reader.Number(row) || !reader.Number(column) || !reader.Text(text)) break;
                    // BIFF8 sheets have at most 65536 rows and 256 columns.
                    if (row < 1 || row > 65536 || column < 1 || column > 256) break;
                    // If Add throws, for example at the cell limit, RunInChild kills the child and
                    // raises that error here.
                    data.Add(static_cast<int>(row), static_cast<int>(column), std::move(text), options.Limits, path);
                    continue;
                default:
                    break;
                }
                break;
            }
            throw SourceFileError(SourceMessages::Damaged(path));
        });
    return data;
}

}  // namespace brugwerk
