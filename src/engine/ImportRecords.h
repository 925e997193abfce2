// The plain records that the engine, the front ends and the import modes
// exchange. They carry no behaviour beyond small accessors; copying a record
// copies its texts and arrays. References (pointers) inside a record are not
// owned by it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brugwerk {

class TImport;
class TLogManager;

// The four import actions, stored as one byte. Any other value is invalid.
enum TImportAction : std::uint8_t {
    ActionAddNew = 1,            // "Alleen nieuwe toevoegen"
    ActionModifyExisting = 2,    // "Alleen bestaande wijzigen"
    ActionDeleteExisting = 3,    // "Bestaande verwijderen"
    ActionAddOrModify = 4,       // "Nieuwe toevoegen/bestaande wijzigen"
};

// The caption of an action as the main window shows it; empty for an
// invalid code.
std::string_view ActionCaption(int action);

// Four Booleans, one per action, in the order of the action codes: index 0
// belongs to code 1, index 2 to deleting, index 3 to add-or-change.
struct TActionFlags {
    std::array<bool, 4> Flags{};

    // True when the flag for action code 1-4 is set; false for other codes.
    bool For(int action) const {
        return action >= 1 && action <= 4 && Flags[static_cast<std::size_t>(action - 1)];
    }
    bool operator==(const TActionFlags&) const = default;
};

// Builds action flags from a list of action codes, e.g. Actions({1, 2, 4}).
TActionFlags Actions(std::initializer_list<int> codes);

// One field that an import mode understands.
struct TField {
    std::string Name;          // shown to the user; the key everywhere
    TActionFlags Mandatory;    // must carry a value under action 1-4
    TActionFlags Offered;      // listed in the mapping under action 1-4
};

// One registered import mode.
struct TMode {
    TImport* ImportObject = nullptr;   // owned by the mode registry
    std::string Name;                  // display name, unique, case-sensitive
    std::vector<TField> Fields;
    TActionFlags Allowed;
    std::vector<std::string> FreeFieldTables;   // e.g. "REL_DEB", "RELATIE"
};

struct TModes {
    std::vector<TMode> Modes;
};

// One free field that the mapping assigns.
struct TVrijVeld {
    std::string FieldName;   // also the mapping row's SALDOVELD
    std::string TableName;   // its TABLENAME, the mapping row's VRIJVELDTABEL

    bool operator==(const TVrijVeld&) const = default;
};

// One row of the mapping table. The fields stand in the table's order.
struct TMappingRow {
    std::string KOLOM;                            // column letter or empty
    std::string SALDOVELD;                        // mode field or free field name
    int VERPLICHT = 0;                            // 1 when mandatory
    std::optional<int> SOURCEFILECOLINDEX;        // 0-based column, -1 unknown, empty none
    int VRIJVELD = 0;                             // 1 for a free-field row
    std::string VRIJVELDTABEL;                    // free field's table
    std::string STANDAARDWAARDE;                  // fixed value, empty when none

    bool operator==(const TMappingRow&) const = default;
};

// The mapping table: one row per mode field or free field. Fields can be
// read by name and by position (1-based, in the order above); values read
// that way are texts, an empty column index reading as empty text.
class TMappingTable {
public:
    static constexpr std::array<std::string_view, 7> FieldNames{
        "KOLOM", "SALDOVELD", "VERPLICHT", "SOURCEFILECOLINDEX",
        "VRIJVELD", "VRIJVELDTABEL", "STANDAARDWAARDE"};
    // Longest text each text field holds; longer texts are cut when stored.
    static constexpr std::size_t KolomLength = 20;
    static constexpr std::size_t SaldoveldLength = 255;
    static constexpr std::size_t VrijveldtabelLength = 20;
    static constexpr std::size_t StandaardwaardeLength = 255;

    std::vector<TMappingRow> Rows;

    // 1-based position of a field name, 0 when there is no such field.
    static int FieldPosition(std::string_view name);

    // The text of field `position` (1-7) of row `row`. Throws std::out_of_range
    // for a row or position outside the table.
    std::string FieldText(std::size_t row, int position) const;
    std::string FieldText(std::size_t row, std::string_view name) const;

    // Appends a row, cutting texts to the lengths above (in characters).
    void Append(TMappingRow row);

    // Display updates of a grid bound to the table are suspended while the
    // count is above zero (the run walks the table without repaints).
    void DisableControls() { ++suspended_; }
    void EnableControls() { if (suspended_ > 0) --suspended_; }
    bool ControlsDisabled() const { return suspended_ > 0; }

private:
    int suspended_ = 0;
};

// The source grid: a rectangle of texts. Row 0 holds the column letters from
// column 1 on, column 0 the row numbers from row 1 on; source row r, column
// index c sits at (column c + 1, row r). Cells are addressed column first.
// A cell outside the filled area reads as empty text.
//
// A sheet of a million rows must fit, so a cell costs 8 bytes besides its
// text: the texts of all cells lie one after another in one block, and a
// cell is where its text starts there and how long it is. The block holds at
// most MaxText bytes.
class TSourceGrid {
public:
    static constexpr std::size_t MaxText = 0xFFFFFFFFu;

    int ColCount() const { return cols_; }
    int RowCount() const { return rows_; }

    // Sets the size; cells inside both the old and the new size keep their text.
    void SetSize(int cols, int rows);
    void SetRowCount(int rows) { SetSize(cols_, rows); }
    void SetColCount(int cols) { SetSize(cols, rows_); }

    // The cell's text. The view is valid until the grid is next changed.
    std::string_view Cell(int col, int row) const;
    // Writing outside the grid is ignored. Throws std::length_error when the
    // texts of all cells would pass MaxText bytes.
    void SetCell(int col, int row, std::string_view text);

    // For readers that gather the texts of many cells before the grid's size
    // is known: the grid takes `text` as its block of texts (every cell
    // becomes empty), and PlaceCell points a cell at `length` bytes of that
    // block from `offset`. Throws std::length_error past MaxText, and
    // std::out_of_range for a span outside the block.
    void AdoptText(std::string text);
    void PlaceCell(int col, int row, std::size_t offset, std::size_t length);

    void Clear();

private:
    struct Span {
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0;
    };
    void Compact();

    int cols_ = 0;
    int rows_ = 0;
    std::vector<Span> cells_;   // row-major
    std::string text_;
    std::size_t unused_ = 0;    // bytes of text_ that no cell points at any more
};

// Everything a run needs, assembled by a front end.
struct TImportData {
    std::uint8_t Action = 0;
    std::int32_t FirstRow = 1;                    // grid row of data row 0
    TMappingTable* Mapping = nullptr;
    TLogManager* Log = nullptr;                   // none: the log table
    std::vector<std::string> MandatoryFields;
    std::vector<TVrijVeld> MappedFreeFields;
    const TSourceGrid* Grid = nullptr;
    std::string DateFormat;
    std::string ThousandSeparator;                // only the first character counts
    std::string DecimalSeparator;                 // only the first character counts
    bool FilterBlankRows = false;
};

// The outcome of one row. The changed count comes before the new count.
struct TImportResult {
    bool Success = false;
    std::string Message;
    std::int32_t ChangedCount = 0;
    std::int32_t NewCount = 0;
    std::int32_t DeletedCount = 0;
    std::int32_t FailedCount = 0;
    bool StopRun = false;
};

struct TValidResult {
    bool IsValid = true;
    std::string Message;
};

// One stored mapping row of a definition file.
struct TImportDefinitieRegel {
    std::string SALDOVELD;
    std::string KOLOM;
    std::uint8_t VERPLICHT = 0;
    std::uint8_t VRIJVELD = 0;
    std::string VRIJVELDTABEL;
    std::string STANDAARDWAARDE;

    bool operator==(const TImportDefinitieRegel&) const = default;
};

// An import definition as loaded from a definition file.
struct TImportDefinitieContainer {
    std::int32_t Marker = 0;          // version marker read (0: oldest layout)
    std::string ModeName;             // at most 255 characters
    std::uint8_t Action = 0;
    std::int32_t FirstRow = 0;
    TMappingTable* Mapping = nullptr; // filled by the command line only
    std::vector<TImportDefinitieRegel> Rows;
};

// One accumulated VAT line of an invoice being built. Amounts are currency:
// the amount times 10000.
struct TVATLine {
    std::string VatCode;
    std::int64_t VatAmount = 0;
    std::int64_t BaseAmount = 0;
    std::int32_t VatKind = 0;

    bool operator==(const TVATLine&) const = default;
};

struct TVATLines {
    std::vector<TVATLine> Entries;
};

// The settings in force while the program runs.
struct TInstellingen {
    std::string AdministrationDatabase;
    std::string AdministrationCode;
    std::string UserName;
    std::string Password;
    std::int32_t LastAdministrationIndex = 0;
    std::string ConnectionString;
    std::string ReadConnectionString;
    std::string WriteConnectionString;
    std::string ImportFileDir;
    std::string DefinitionDir;
};

}  // namespace brugwerk
