/*
 * Reads and writes the binary import-definition file: a fixed-size header holding marker, mode
 * name, action and first row, followed by fixed-size rows of short texts and flag bytes, integers
 * little-endian. Decode pulls bytes from a ByteReader, tells version 1, 2 or 3 apart by the first
 * four bytes and fills a TImportDefinitieContainer, converting texts from Windows-1252 to UTF-8.
 * EncodeImportDefinition always produces version 3, with flags reduced to 0 or 1 and texts cut to
 * ShortTextLength. The WriteImportDefinition overloads check the first row and hand those bytes to
 * base::ReplaceFile. BuildMappingTable appends a read definition's rows to a mapping table, cut to
 * that table's character limits.
 */
#include "sources/definition/ImportDefinition.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/ColumnLetters.h"
#include "engine/TextEncoding.h"
#include "base/AtomicFile.h"

namespace brugwerk {

namespace {

// Offsets inside a version-3 (and version-2) header and row.
constexpr std::size_t HeaderModeName = 4;
// The mode name takes 256 bytes from offset 4: one length byte and up to 255 text bytes.
constexpr std::size_t HeaderAction = 260;
// Bytes 261-263, between the action byte and the first row, are neither read nor written, so an
// encoded file has zeros there.
constexpr std::size_t HeaderFirstRow = 264;
// The version-1 header lacks the marker; everything sits four bytes earlier.
constexpr std::size_t Version1Shift = 4;
// Each short text field is 256 bytes (length byte plus text), which puts the two flag bytes at 512
// and 513 and the last text at 770; version-1 rows are not read past VRIJVELDTABEL.
constexpr std::size_t RowSaldoveld = 0;
constexpr std::size_t RowKolom = 256;
constexpr std::size_t RowVerplicht = 512;
constexpr std::size_t RowVrijveld = 513;
constexpr std::size_t RowVrijveldtabel = 514;
constexpr std::size_t RowStandaardwaarde = 770;

// Where the bytes of a definition come from: a file or memory. Read fills
// `size` bytes and returns false when fewer remain (a partial read is lost,
// which is what a trailing partial row needs).
class ByteReader {
public:
    virtual ~ByteReader() = default;
    virtual bool Read(unsigned char* buffer, std::size_t size) = 0;
};

class MemoryReader : public ByteReader {
public:
    // Keeps only a view; the content must outlive the reader, as it does in ReadImportDefinition
    // and ParseImportDefinition.
    explicit MemoryReader(std::string_view content) : content_(content) {}
    bool Read(unsigned char* buffer, std::size_t size) override {
        // Nothing is consumed on failure; Decode stops at the first failed read, so trailing bytes
        // shorter than a row are ignored.
        if (content_.size() < size) return false;
        std::memcpy(buffer, content_.data(), size);
        content_.remove_prefix(size);
        return true;
    }

private:
    std::string_view content_;
};

// Little-endian: bytes 02 00 00 00 give 2, and FF FF FF FF give -1.
std::int32_t Int32At(const unsigned char* bytes) {
    std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// The inverse of Int32At; the four bytes at offset must already exist in bytes.
void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value) {
    auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// The length byte counts; the bytes after it are ignored, whatever they hold.
std::string ShortTextAt(const unsigned char* bytes) {
    // The length byte is at most 255, so the text never reaches past its 256-byte field.
    std::size_t length = bytes[0];
    return Windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(bytes + 1), length));
}

// Expects bytes already zero-filled and long enough for the length byte plus ShortTextLength bytes
// at offset; bytes after the text keep their zeros.
void PutShortText(std::string& bytes, std::size_t offset, std::string_view text) {
    std::string stored = Utf8ToWindows1252(text);
    // Windows-1252 has one byte per character, so this cut splits none.
    if (stored.size() > ShortTextLength) stored.resize(ShortTextLength);
    bytes[offset] = static_cast<char>(stored.size());
    std::memcpy(bytes.data() + offset + 1, stored.data(), stored.size());
}

// Any value other than 1, such as 2 or 255 from a file, counts as 0.
std::uint8_t Flag(int value) { return value == 1 ? 1 : 0; }

// The first `characters` characters of UTF-8 text (a stray byte counts as one).
std::string CutToCharacters(const std::string& text, std::size_t characters) {
    // Each step passes one lead byte and its continuation bytes. Example: "é1" (C3 A9 31) cut to 1
    // character ends after A9 and gives "é".
    std::size_t end = 0;
    for (std::size_t count = 0; end < text.size() && count < characters; ++count) {
        ++end;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    }
    return text.substr(0, end);
}

TImportDefinitieContainer Decode(ByteReader& reader) {
    // The marker is read first, because it decides how many header bytes follow.
    unsigned char header[DefinitionHeaderSize] = {};
    if (!reader.Read(header, 4)) {
        throw DefinitionFormatError("Het bestand is korter dan de kop van een importdefinitie.");
    }
    TImportDefinitieContainer definition;
    std::int32_t marker = Int32At(header);
    // Any first four bytes other than the two markers mean version 1, whose header starts with the
    // mode name itself; those bytes stay in header[0..3] and are reached through the shift.
    int version = marker == DefinitionMarkerVersion3 ? 3 : marker == DefinitionMarkerVersion2 ? 2 : 1;
    std::size_t headerSize = version == 1 ? DefinitionVersion1HeaderSize : DefinitionHeaderSize;
    std::size_t rowSize = version == 1 ? DefinitionVersion1RowSize : DefinitionRowSize;
    if (!reader.Read(header + 4, headerSize - 4)) {
        throw DefinitionFormatError("Het bestand is korter dan de kop van een importdefinitie.");
    }
    std::size_t shift = version == 1 ? Version1Shift : 0;
    // A version-1 file gets marker 0, which FormatDefinitionText reports as version 1.
    definition.Marker = version == 1 ? 0 : marker;
    definition.ModeName = ShortTextAt(header + HeaderModeName - shift);
    std::uint8_t action = header[HeaderAction - shift];
    // A version-2 action outside 1-3 becomes 0; version-1 and version-3 actions are kept as read.
    if (version == 2 && (action < 1 || action > 3)) action = 0;
    definition.Action = action;
    definition.FirstRow = Int32At(header + HeaderFirstRow - shift);
    // Throws DefinitionRefusedError, not DefinitionFormatError, so ReadImportDefinition passes
    // this one on to its caller.
    CheckFirstRow(definition.FirstRow);

    // One buffer serves both row sizes; a version-1 row fills only its first rowSize bytes.
    unsigned char row[DefinitionRowSize] = {};
    // Reads whole rows until fewer than rowSize bytes remain; a file ending right after the header
    // yields no rows.
    while (reader.Read(row, rowSize)) {
        TImportDefinitieRegel regel;
        regel.SALDOVELD = ShortTextAt(row + RowSaldoveld);
        regel.KOLOM = ShortTextAt(row + RowKolom);
        regel.VERPLICHT = row[RowVerplicht];
        regel.VRIJVELD = row[RowVrijveld];
        regel.VRIJVELDTABEL = ShortTextAt(row + RowVrijveldtabel);
        // Version-1 rows carry no default value, so the field keeps its default.
        if (version != 1) regel.STANDAARDWAARDE = ShortTextAt(row + RowStandaardwaarde);
        definition.Rows.push_back(std::move(regel));
    }
    return definition;
}

}  // namespace

// Example: 0 or -5 is refused; 1 is the lowest first row accepted.
void CheckFirstRow(std::int32_t firstRow) {
    if (firstRow < 1) {
        throw DefinitionRefusedError("De eerste rij van een importdefinitie moet 1 of hoger zijn, niet " +
                                     std::to_string(firstRow) + ".");
    }
}

std::string ReadFileUpTo(const std::filesystem::path& file, std::size_t maxBytes) {
    // Others may read the file meanwhile; nothing here writes it.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int error = fd < 0 ? errno : 0;
    struct stat status {};
    // Opening a directory read-only can succeed, so it is turned into EISDIR here and reported as
    // a file that cannot be opened.
    if (fd >= 0 && ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) error = EISDIR;
    if (error != 0) {
        if (fd >= 0) ::close(fd);
        throw std::runtime_error("Het bestand " + file.string() + " kan niet geopend worden: " +
                                 base::SystemErrorText(error) + ".");
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is retried.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            error = errno;
            ::close(fd);
            throw std::runtime_error("Het bestand " + file.string() + " kan niet gelezen worden: " +
                                     base::SystemErrorText(error) + ".");
        }
        if (count == 0) break;
        // content.size() never exceeds maxBytes, so the subtraction cannot wrap; a file of exactly
        // maxBytes is accepted, one byte more is refused.
        if (static_cast<std::size_t>(count) > maxBytes - content.size()) {
            ::close(fd);
            // maxBytes >> 10 is the limit in whole kB: 1048576 gives 1024.
            throw std::runtime_error("Het bestand " + file.string() + " is te groot (meer dan " +
                                     std::to_string(maxBytes >> 10) + " kB).");
        }
        content.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return content;
}

TImportDefinitieContainer ReadImportDefinition(const std::filesystem::path& file) {
    // Open and read failures and a file over MaxDefinitionFileSize propagate as runtime_error;
    // only the format error below is absorbed.
    const std::string content = ReadFileUpTo(file, MaxDefinitionFileSize);
    MemoryReader reader(content);
    TImportDefinitieContainer definition;
    try {
        // A DefinitionRefusedError from CheckFirstRow is not caught here and reaches the caller.
        definition = Decode(reader);
    } catch (const DefinitionFormatError&) {
        // Unreadable content is an empty definition: no mode matches it, and
        // the front ends report that.
        definition = TImportDefinitieContainer{};
    }
    return definition;
}

// Unlike ReadImportDefinition, a DefinitionFormatError reaches the caller here.
TImportDefinitieContainer ParseImportDefinition(std::string_view content) {
    MemoryReader reader(content);
    return Decode(reader);
}

std::string EncodeImportDefinition(std::string_view modeName, std::uint8_t action, std::int32_t firstRow,
                                   const std::vector<TImportDefinitieRegel>& rows) {
    // Zero-filled, so the bytes between fields and the unused tails of short texts are zero.
    std::string bytes(DefinitionHeaderSize + rows.size() * DefinitionRowSize, '\0');
    // Always version 3, so a definition read from a version-1 or version-2 file is written back as
    // version 3.
    PutInt32(bytes, 0, DefinitionMarkerVersion3);
    PutShortText(bytes, HeaderModeName, modeName);
    bytes[HeaderAction] = static_cast<char>(action);
    // firstRow is not checked here; both WriteImportDefinition overloads call CheckFirstRow before
    // encoding.
    PutInt32(bytes, HeaderFirstRow, firstRow);
    std::size_t offset = DefinitionHeaderSize;
    for (const TImportDefinitieRegel& regel : rows) {
        PutShortText(bytes, offset + RowSaldoveld, regel.SALDOVELD);
        PutShortText(bytes, offset + RowKolom, regel.KOLOM);
        // Flags are reduced to 0 or 1 through Flag.
        bytes[offset + RowVerplicht] = static_cast<char>(Flag(regel.VERPLICHT));
        bytes[offset + RowVrijveld] = static_cast<char>(Flag(regel.VRIJVELD));
        PutShortText(bytes, offset + RowVrijveldtabel, regel.VRIJVELDTABEL);
        PutShortText(bytes, offset + RowStandaardwaarde, regel.STANDAARDWAARDE);
        offset += DefinitionRowSize;
    }
    return bytes;
}

// Copies the mapping rows in order, texts as they are; PutShortText cuts them later when encoding.
std::vector<TImportDefinitieRegel> DefinitionRows(const TMappingTable& mapping) {
    std::vector<TImportDefinitieRegel> rows;
    rows.reserve(mapping.Rows.size());
    for (const TMappingRow& row : mapping.Rows) {
        TImportDefinitieRegel regel;
        regel.SALDOVELD = row.SALDOVELD;
        regel.KOLOM = row.KOLOM;
        regel.VERPLICHT = Flag(row.VERPLICHT);
        regel.VRIJVELD = Flag(row.VRIJVELD);
        regel.VRIJVELDTABEL = row.VRIJVELDTABEL;
        regel.STANDAARDWAARDE = row.STANDAARDWAARDE;
        rows.push_back(std::move(regel));
    }
    return rows;
}

void WriteImportDefinition(const std::filesystem::path& file, std::string_view modeName, std::uint8_t action,
                           std::int32_t firstRow, const TMappingTable& mapping) {
    // Checked before encoding, so a refused first row leaves the file untouched.
    CheckFirstRow(firstRow);
    base::ReplaceFile(file, EncodeImportDefinition(modeName, action, firstRow, DefinitionRows(mapping)));
}

void WriteImportDefinition(const std::filesystem::path& file, const TImportDefinitieContainer& definition) {
    CheckFirstRow(definition.FirstRow);
    base::ReplaceFile(file, EncodeImportDefinition(definition.ModeName, definition.Action, definition.FirstRow,
                                             definition.Rows));
}

// Appends to mapping without clearing it, so rows already there are kept.
void BuildMappingTable(const TImportDefinitieContainer& definition, TMappingTable& mapping) {
    for (const TImportDefinitieRegel& regel : definition.Rows) {
        TMappingRow row;
        row.KOLOM = CutToCharacters(regel.KOLOM, TMappingTable::KolomLength);
        row.SALDOVELD = CutToCharacters(regel.SALDOVELD, TMappingTable::SaldoveldLength);
        row.VERPLICHT = Flag(regel.VERPLICHT);
        row.VRIJVELD = Flag(regel.VRIJVELD);
        // VRIJVELDTABEL is copied only for a vrijveld row; otherwise the mapping row keeps its
        // default.
        if (row.VRIJVELD == 1) {
            row.VRIJVELDTABEL = CutToCharacters(regel.VRIJVELDTABEL, TMappingTable::VrijveldtabelLength);
        }
        // Example: with a limit of 3 characters, "abcd" becomes "abc"; a multi-byte character
        // counts as one.
        row.STANDAARDWAARDE = CutToCharacters(regel.STANDAARDWAARDE, TMappingTable::StandaardwaardeLength);
        // The index follows the letter as stored, before any cut.
        if (!regel.KOLOM.empty()) row.SOURCEFILECOLINDEX = ColumnIndex(regel.KOLOM);
        // Not Append: its limits count bytes, and a stored text of 255
        // characters can be longer than 255 bytes in UTF-8.
        mapping.Rows.push_back(std::move(row));
    }
}

}  // namespace brugwerk
