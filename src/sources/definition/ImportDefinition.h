// Import definition files (".imp"): a saved mapping with its mode, action and
// first data row, in a fixed binary layout that the Windows program shares.
//
// Version 3, the one written, all integers little-endian:
//   header, 268 bytes: marker 32323232 (int32), mode name (short text),
//                      action (byte), 3 zero bytes, first data row (int32)
//   rows, 1026 bytes each, up to the end of the file: SALDOVELD, KOLOM (short
//                      texts), VERPLICHT, VRIJVELD (bytes 0/1),
//                      VRIJVELDTABEL, STANDAARDWAARDE (short texts)
// Version 2 (marker 31313131) has the same layout; version 1 (any other first
// four bytes) has a 264-byte header without marker and 770-byte rows without
// STANDAARDWAARDE. Both are read, never written.
//
// A short text is a length byte and 255 bytes of Windows-1252 characters, of
// which the first "length" count. In memory texts are UTF-8; they are
// converted on reading and writing, and cut to 255 bytes on writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ImportRecords.h"

namespace brugwerk {

inline constexpr std::int32_t DefinitionMarkerVersion3 = 32323232;
inline constexpr std::int32_t DefinitionMarkerVersion2 = 31313131;
inline constexpr std::size_t DefinitionHeaderSize = 268;
inline constexpr std::size_t DefinitionRowSize = 1026;
inline constexpr std::size_t DefinitionVersion1HeaderSize = 264;
inline constexpr std::size_t DefinitionVersion1RowSize = 770;
inline constexpr std::size_t ShortTextLength = 255;

// A definition file is never larger than this: a mapping has a row per field
// of a mode and per free field, a few hundred at most, of 1026 bytes each.
inline constexpr std::size_t MaxDefinitionFileSize = std::size_t{4} << 20;

// Content that is not a definition: shorter than the header of its version.
class DefinitionFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A definition that reads but cannot be run: its first data row is below 1
// (0 would import the row of column letters, a negative row makes a run
// that practically never ends). The message is Dutch.
class DefinitionRefusedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws DefinitionRefusedError when `firstRow` is below 1.
void CheckFirstRow(std::int32_t firstRow);

// Reads a definition file. Throws std::runtime_error with a Dutch message
// when the file cannot be opened (missing, no access, a folder) or is larger
// than MaxDefinitionFileSize, and DefinitionRefusedError for a first row
// below 1. Content that cannot be read as a definition gives the empty
// container (no mode name, no rows, marker, action and first row 0). Mapping
// stays null.
TImportDefinitieContainer ReadImportDefinition(const std::filesystem::path& file);

// Decodes the content of a definition file held in memory. Throws
// DefinitionFormatError (Dutch) when the content is shorter than its header,
// DefinitionRefusedError for a first row below 1; a trailing part shorter
// than a row is ignored.
TImportDefinitieContainer ParseImportDefinition(std::string_view content);

// The bytes of a file of at most `maxBytes` (a device such as /dev/zero
// stops there too). Throws std::runtime_error (Dutch) when it cannot be
// opened or read, is a folder, or holds more.
std::string ReadFileUpTo(const std::filesystem::path& file, std::size_t maxBytes);

// The bytes of a version-3 definition. VERPLICHT and VRIJVELD are written as 1
// when they are 1 and as 0 otherwise.
std::string EncodeImportDefinition(std::string_view modeName, std::uint8_t action, std::int32_t firstRow,
                                   const std::vector<TImportDefinitieRegel>& rows);

// Writes a version-3 definition of the mapping table, one row per mapping row
// from the first to the last. An existing file is replaced as a whole and the
// new file is complete on disk when the call returns; on failure the old file
// is left as it was and std::runtime_error (Dutch) is raised:
// DefinitionRefusedError, before anything is written, for a first row below 1.
void WriteImportDefinition(const std::filesystem::path& file, std::string_view modeName, std::uint8_t action,
                           std::int32_t firstRow, const TMappingTable& mapping);

// As above, from the rows of a container (its mode name, action, first row).
void WriteImportDefinition(const std::filesystem::path& file, const TImportDefinitieContainer& definition);

// The stored form of the mapping rows, in table order.
std::vector<TImportDefinitieRegel> DefinitionRows(const TMappingTable& mapping);

// Appends one mapping row per definition row, in file order: SALDOVELD, KOLOM,
// VERPLICHT and VRIJVELD (1 or 0), VRIJVELDTABEL only for a free-field row,
// STANDAARDWAARDE, and SOURCEFILECOLINDEX from the column letter when KOLOM
// is not empty (-1 for a letter outside the column table). KOLOM and
// VRIJVELDTABEL hold 20 characters, the others 255; longer texts are cut
// there (characters, not bytes).
void BuildMappingTable(const TImportDefinitieContainer& definition, TMappingTable& mapping);

}  // namespace brugwerk
