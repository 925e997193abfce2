// Every text the window and its dialogs show: captions, menu items, dialog
// titles, file filters and messages, in one place and exactly as the user
// reads them. UTF-8.
#pragma once

namespace brugwerk::window::texts {

// Program and main window.
inline constexpr const char* ApplicationTitle = "Brugwerk voor Saldo";

// The numbered captions (1a, 1b, 2, 3, 3a, 3b, 4, 5) lead the user through the window step by
// step, so adding or removing a step means renumbering the captions after it so the sequence still
// counts up.
inline constexpr const char* GroupOpenFile = "1a. Open importbestand";
inline constexpr const char* LabelImportFile = "Importbestand:";
inline constexpr const char* LabelWorksheet = "Werkblad (in importbestand):";
inline constexpr const char* LabelDelimiter = "Scheidingsteken:";
// Carries 1b so that it reads as the second half of step 1, next to GroupOpenFile's 1a.
inline constexpr const char* ButtonOpen = "1b. Openen";
inline constexpr const char* GroupDefinition = "2. Selecteer importdefinitie (optioneel)";
inline constexpr const char* LabelDefinition = "Importdefinitie:";
inline constexpr const char* GroupImportKind = "3. Importwijze";
inline constexpr const char* GroupMode = "3a. Selecteer importmode";
inline constexpr const char* GroupAction = "3b. Selecteer importactie";
inline constexpr const char* LabelFirstRow = "Eerste rij (in importbestand):";
// This is the only step button without a number; ConfirmReset is the matching question.
inline constexpr const char* ButtonReset = "Opnieuw beginnen";
inline constexpr const char* ButtonImport = "5. Importeren";
inline constexpr const char* ButtonSaveDefinition = "Import definitie opslaan";
inline constexpr const char* GroupMapping = "4. Maak importdefinitie";
inline constexpr const char* TabSource = "Bronbestand";
inline constexpr const char* TabResults = "Verwerkingsresultaten";
inline constexpr const char* HintExport = "Dataset naar Excel exporteren";

// The delimiter choices of a text file, in the order of their codes 1-3.
inline constexpr const char* DelimiterSemicolon = "Puntkomma ';'";
// Comma is the second of the three delimiter codes, between semicolon (1) and tab (3), so these
// three texts must stay in this order for the codes to match.
inline constexpr const char* DelimiterComma = "Komma ','";
// The backslash is doubled so the user reads the two characters \t inside the quotes rather than a
// real tab character.
inline constexpr const char* DelimiterTab = "Tab '\\t'";

// Mapping grid columns.
inline constexpr const char* ColumnSaldoField = "Saldo veld";
inline constexpr const char* ColumnMandatory = "Verplicht";
inline constexpr const char* ColumnFreeField = "Vrijveld";
inline constexpr const char* ColumnSourceField = "Bronveld";
inline constexpr const char* ColumnDefault = "Standaardwaarde";

// Result grid columns.
inline constexpr const char* ColumnTime = "Tijd";
inline constexpr const char* ColumnKind = "Soort";
inline constexpr const char* ColumnRow = "Regel";
inline constexpr const char* ColumnMessage = "Melding";

// Status bar.
inline constexpr const char* StatusRowCount = "Aantal regels: ";
// Like StatusRowCount, this ends in a space, so a value appended directly after it stays apart
// from the word.
inline constexpr const char* StatusVersion = "versie ";

// Menu.
inline constexpr const char* MenuSettings = "Instellingen";
inline constexpr const char* MenuManual = "Handleiding";
inline constexpr const char* MenuAbout = "Over dit product";
inline constexpr const char* MenuQuit = "Afsluiten";
inline constexpr const char* ManualFile = "Handleiding.pdf";

// File dialogs. The filters are written as description|patterns pairs.
inline constexpr const char* SourceDialogTitle = "Selecteer importbestand";
// Three description|patterns pairs joined by '|', with five bars in all and ';' between the
// patterns of one description, as in *.xls;*.xlsx. The bars must stay odd in number so that
// descriptions and patterns keep alternating.
inline constexpr const char* SourceDialogFilter = "Excel werkmap|*.xls;*.xlsx|CSV bestanden|*.csv|Alle bestanden|*.*";
inline constexpr const char* DefinitionDialogTitle = "Open importdefinitie";
// Two pairs and three bars; here each description also repeats its patterns in parentheses.
inline constexpr const char* DefinitionDialogFilter = "Import definities (*.imp)|*.imp|Alle bestanden (*.*)|*.*";
inline constexpr const char* SaveDefinitionTitle = "Import definitie opslaan";
// Written without a dot, unlike ExportExtension, which includes it; keep each in its own form.
inline constexpr const char* DefinitionExtension = "imp";

// Messages of the main window.
inline constexpr const char* ServerNotInstalled =
    "Saldo Business Connector is niet geïnstalleerd op deze computer. Installeer deze eerst.";
// Ends with ': ' so that the error's own text can follow on the same line.
inline constexpr const char* DatabaseConnectFailed = "Er is een fout opgetreden tijdens het verbinden met de database: ";
inline constexpr const char* ExcelNotInstalled =
    "Excel is niet geïnstalleerd op deze computer, het bronbestand kan daarom niet geopend worden.";
inline constexpr const char* InvalidDefinition = "Ongeldige importdefinitie.";
inline constexpr const char* ModeNotFound =
    "Er is een fout opgetreden tijdens het importeren. De juiste importmode kon niet gevonden worden.";
inline constexpr const char* OpenSourceFirst = "Open eerst een bronbestand.";
inline constexpr const char* ConfirmTitle = "Bevestiging";
inline constexpr const char* ConfirmReset = "Weet u zeker dat u opnieuw wilt beginnen?";
// Ends in a space so that whatever is appended stays apart from the word.
inline constexpr const char* ExportPrefix = "Importresultaten overzicht ";
inline constexpr const char* ExportExtension = ".xlsx";
inline constexpr const char* ErrorTitle = "Fout";

// Administration selection.
inline constexpr const char* AdminDialogTitle = "Administratie selectie";
inline constexpr const char* AdminPrompt = "Kies de gewenste Saldo administratie:";
inline constexpr const char* AdminColumnNumber = "Adminnr.";
inline constexpr const char* AdminColumnSearchName = "Zoeknaam";
inline constexpr const char* AdminColumnDescription = "Omschrijving";
// The '&' marks the letter Qt underlines and uses as the Alt shortcut, here S. ButtonCancelAdmin
// uses A, while ButtonCancel and ButtonClose carry none.
inline constexpr const char* ButtonSelect = "&Selecteren";
inline constexpr const char* ButtonCancelAdmin = "&Annuleren";
// Returns four columns in this order, the first three matching AdminColumnNumber,
// AdminColumnSearchName and AdminColumnDescription, and sorts on ADMINISTRATIE, a column it does
// not return.
inline constexpr const char* AdministrationsQuery =
    "SELECT ADMINNR, ZOEKNAAM, OMSCHRIJVING, DBNAME FROM ADMINISTRATIES ORDER BY ADMINISTRATIE";

// Settings dialog.
inline constexpr const char* SettingsDialogTitle = "Instellingen";
inline constexpr const char* GroupServer = "SBC";
inline constexpr const char* LabelUserName = "Gebruikersnaam:";
inline constexpr const char* LabelPassword = "Wachtwoord:";
inline constexpr const char* GroupSourceFile = "Bronbestand";
inline constexpr const char* LabelDateFormat = "Datum formaat:";
inline constexpr const char* LabelThousandSeparator = "Duizend scheidingsteken:";
inline constexpr const char* LabelDecimalSeparator = "Decimaal scheidingsteken:";
inline constexpr const char* CheckFilterBlankRows = "Witregels filteren";
inline constexpr const char* GroupPreferences = "Voorkeuren";
inline constexpr const char* LabelImportFileDir = "Std. importbestand dir:";
inline constexpr const char* LabelDefinitionDir = "Std. importdefinitie dir:";
inline constexpr const char* ButtonSave = "Opslaan";
inline constexpr const char* ButtonCancel = "Annuleren";
inline constexpr const char* DefaultDateFormat = "dd-mm-yyyy";
// With these defaults, '.' for thousands and ',' for decimals, the text 1.234,50 means 1234.5;
// because the two separators differ, such a text can be read only one way.
inline constexpr const char* DefaultThousandSeparator = ".";
inline constexpr const char* DefaultDecimalSeparator = ",";

// Settings file keys of the dialog, section "Algemeen".
inline constexpr const char* SectionGeneral = "Algemeen";
// These keys name values in the settings file under SectionGeneral, so renaming one leaves values
// saved under the old name unread.
inline constexpr const char* KeyUserName = "SaldoGebruikersnaam";
inline constexpr const char* KeyPassword = "SaldoWachtwoord";
inline constexpr const char* KeyImportFileDir = "StdImportbestandDir";
inline constexpr const char* KeyDefinitionDir = "StdImportdefinitieDir";

// About dialog.
inline constexpr const char* AboutDialogTitle = "Over dit product";
inline constexpr const char* AboutMaker = "Brugwerk voor Saldo wordt gemaakt door het Brugwerk-team.";
inline constexpr const char* AboutWebsiteLine = "Kijk voor onze andere producten op onze website:";
inline constexpr const char* AboutYearLine = "© 2024 Brugwerk-team";
inline constexpr const char* AboutWebAddress = "https://brugwerk.example.org";
inline constexpr const char* ButtonClose = "Sluiten";

}  // namespace brugwerk::window::texts
