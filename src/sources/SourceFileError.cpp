/*
 * Builds the Dutch texts of SourceMessages, each naming the file in single quotes exactly as the
 * caller gave it. The functions only format strings; the readers throw them inside SourceFileError
 * or, for NotUtf8, store them in a TSourceWarning.
 */
#include "sources/SourceFileError.h"

namespace brugwerk::SourceMessages {

namespace {
// The name goes in unchanged, so a name that itself contains a quote is shown as it is.
std::string Quoted(const std::string& file) { return "'" + file + "'"; }
}  // namespace

std::string CannotOpen(const std::string& file) {
    return "Het bestand " + Quoted(file) + " kan niet geopend worden.";
}

std::string NotAWorkbook(const std::string& file) {
    return "Het bestand " + Quoted(file) + " is geen geldige Excel-werkmap.";
}

std::string Damaged(const std::string& file) {
    return "Het bestand " + Quoted(file) + " is beschadigd of onvolledig.";
}

std::string PartTooLarge(const std::string& file, const std::string& part) {
    return "Het bestand " + Quoted(file) + " wordt niet ingelezen: het onderdeel " + part +
           " is uitgepakt te groot.";
}

std::string DtdRefused(const std::string& file) {
    return "Het bestand " + Quoted(file) +
           " wordt niet ingelezen: het bevat een DTD of entiteitsdefinitie.";
}

std::string SharedStringMissing(const std::string& file, long long index) {
    return "Het bestand " + Quoted(file) + " is beschadigd: gedeelde tekst " +
           std::to_string(index) + " bestaat niet.";
}

std::string CellOutOfRange(const std::string& file, const std::string& cell) {
    return "Het bestand " + Quoted(file) + " is beschadigd: cel " + cell +
           " ligt buiten het bereik van een werkblad.";
}

// rows and columns are the extent given by the caller, as reached or needed by the reader; the
// limit itself is not shown.
std::string TooLarge(const std::string& file, long long rows, long long columns) {
    return "Het bestand " + Quoted(file) + " is te groot om in te lezen (" +
           std::to_string(rows) + " rijen en " + std::to_string(columns) + " kolommen).";
}

// The limit is rounded up to whole mebibytes: the default 1 << 30 gives 1024, and 1 MiB plus one
// byte gives 2.
std::string TooMuchText(const std::string& file, std::uint64_t maxBytes) {
    return "Het bestand " + Quoted(file) + " is te groot om in te lezen: de cellen bevatten samen meer dan " +
           std::to_string((maxBytes + (1u << 20) - 1) >> 20) + " MB tekst.";
}

std::string TooManySharedStrings(const std::string& file, std::uint64_t maxStrings) {
    return "Het bestand " + Quoted(file) + " is te groot om in te lezen: het bevat meer dan " +
           std::to_string(maxStrings) + " gedeelde teksten.";
}

// row is shown as the line number, as the text reader counts it.
std::string UnclosedQuote(const std::string& file, long long row) {
    return "Het tekstbestand " + Quoted(file) + " kan niet gelezen worden: het aanhalingsteken waarmee een " +
           "waarde in regel " + std::to_string(row) + " begint, wordt nergens gesloten.";
}

std::string TextAfterQuote(const std::string& file, long long row) {
    return "Het tekstbestand " + Quoted(file) + " kan niet gelezen worden: in regel " + std::to_string(row) +
           " volgt op een waarde tussen aanhalingstekens geen scheidingsteken of regeleinde.";
}

// number is the sheet number the caller asked for, so an out-of-range value such as 0 is shown as
// it is.
std::string NoSuchWorksheet(const std::string& file, long long number) {
    return "Werkblad " + std::to_string(number) + " bestaat niet in het bestand " +
           Quoted(file) + ".";
}

std::string FileTooLarge(const std::string& file) {
    return "Het bestand " + Quoted(file) + " is te groot om in te lezen.";
}

std::string PasswordProtected(const std::string& file) {
    return "Het bestand " + Quoted(file) + " is met een wachtwoord beveiligd en kan niet gelezen worden.";
}

std::string CannotReadText(const std::string& file) {
    return "Het tekstbestand " + Quoted(file) + " kan niet gelezen worden.";
}

// This text is meant for a warning rather than an error: it tells the user that the bytes were
// read as Windows-1252 and that reading went on.
std::string NotUtf8(const std::string& file) {
    return "Het tekstbestand " + Quoted(file) + " bevat tekens die geen UTF-8 zijn (het eerst in deze regel); " +
           "die tekens zijn gelezen als Windows-1252.";
}

}  // namespace brugwerk::SourceMessages
