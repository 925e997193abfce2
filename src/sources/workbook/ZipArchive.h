// Read access to the zip container of an .xlsx workbook, over libzip. Parts
// are inflated as a stream, never whole into memory, and every part is held
// to the size and compression-ratio limits while it is read.
#pragma once

#include "sources/ReadLimits.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct zip;
struct zip_file;

namespace brugwerk {

// One part being inflated. Read() fills up to `size` bytes and returns how
// many it wrote, 0 at the end. Throws SourceFileError when the part is
// damaged (inflate or checksum failure) or inflates past the limits.
class ZipPartStream {
public:
    ZipPartStream(zip* archive, std::uint64_t index, zip_file* file, std::string name,
                  std::uint64_t declaredSize, const std::string& displayName, const TReadLimits& limits);
    ~ZipPartStream();
    ZipPartStream(const ZipPartStream&) = delete;
    ZipPartStream& operator=(const ZipPartStream&) = delete;

    std::size_t Read(char* buffer, std::size_t size);
    // Starts the part again from its first byte (the archive must still be
    // open). Throws SourceFileError (Damaged) when it cannot be reopened.
    void Rewind();
    const std::string& Name() const { return name_; }
    std::uint64_t DeclaredSize() const { return declaredSize_; }

private:
    zip* archive_;
    std::uint64_t index_;
    zip_file* file_;
    std::string name_;
    std::uint64_t declaredSize_;
    std::uint64_t read_ = 0;
    std::string displayName_;
    TReadLimits limits_;
};

class ZipArchive {
public:
    // Opens a file. Throws SourceFileError: CannotOpen when it cannot be
    // read, NotAWorkbook when it is no zip, Damaged when it looks like a zip
    // but its directory is broken or missing (a truncated file).
    static ZipArchive OpenFile(const std::string& path, const TReadLimits& limits);

    // Opens a zip held in memory; `data` must outlive the archive.
    // `displayName` names it in messages.
    static ZipArchive OpenMemory(std::string_view data, const std::string& displayName,
                                 const TReadLimits& limits);

    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;
    ~ZipArchive();

    // True when the archive holds a part of this name (ignoring case, as
    // part names are case-insensitive).
    bool Has(const std::string& name) const;

    // Opens a part for streaming. Returns nullptr when there is no such
    // part; throws SourceFileError when the part's declared size or ratio
    // passes the limits or it cannot be opened.
    std::unique_ptr<ZipPartStream> Open(const std::string& name) const;

    // Reads the whole part into `content` (for the small parts of a
    // workbook). Returns false when there is no such part; otherwise the
    // same failures as Open and Read.
    bool ReadWhole(const std::string& name, std::string& content) const;

    const std::string& DisplayName() const { return displayName_; }
    const TReadLimits& Limits() const { return limits_; }

private:
    ZipArchive(zip* archive, std::string displayName, const TReadLimits& limits);

    zip* archive_ = nullptr;
    std::string displayName_;
    TReadLimits limits_;
};

}  // namespace brugwerk
