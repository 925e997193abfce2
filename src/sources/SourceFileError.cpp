#include "sources/SourceFileError.h"

namespace brugwerk::SourceMessages {

namespace {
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

std::string TooLarge(const std::string& file, long long rows, long long columns) {
    return "Het bestand " + Quoted(file) + " is te groot om in te lezen (" +
           std::to_string(rows) + " rijen en " + std::to_string(columns) + " kolommen).";
}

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

}  // namespace brugwerk::SourceMessages
