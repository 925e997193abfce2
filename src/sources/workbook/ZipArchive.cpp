/*
 * Opens a workbook zip archive with libzip, from a file path or from bytes in memory, and turns
 * failures to open it into SourceFileError messages. ZipArchive owns the libzip handle and finds
 * parts by name regardless of case. Open checks a part's declared and compressed sizes against the
 * limits before it hands out a ZipPartStream. That stream reads the part's decompressed bytes,
 * counting them against the declared size and MaxPartSize, and Rewind reopens it from its first
 * byte. A stream works through the archive's handle, so the archive must stay open while the
 * stream is in use.
 */
#include "sources/workbook/ZipArchive.h"

#include "sources/SourceFileError.h"

#include <zip.h>

#include <cstdio>
#include <utility>

namespace brugwerk {

namespace {

// A file that starts like a zip but whose directory cannot be read is a
// damaged (often truncated) workbook rather than some other kind of file.
bool StartsLikeZip(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    unsigned char head[4] = {};
    std::size_t n = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    // The four bytes "PK\3\4" begin a zip local file header.
    return n == 4 && head[0] == 'P' && head[1] == 'K' && head[2] == 3 && head[3] == 4;
}

// Missing or unreadable files and memory failures give CannotOpen. A file that is not a zip gives
// NotAWorkbook unless it starts with the zip signature, and every other libzip code gives Damaged.
[[noreturn]] void ThrowOpenError(int code, bool looksLikeZip, const std::string& displayName) {
    switch (code) {
    case ZIP_ER_NOENT:
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_MEMORY:
        throw SourceFileError(SourceMessages::CannotOpen(displayName));
    case ZIP_ER_NOZIP:
        if (!looksLikeZip) throw SourceFileError(SourceMessages::NotAWorkbook(displayName));
        throw SourceFileError(SourceMessages::Damaged(displayName));
    default:
        throw SourceFileError(SourceMessages::Damaged(displayName));
    }
}

}  // namespace

ZipPartStream::ZipPartStream(zip* archive, std::uint64_t index, zip_file* file, std::string name,
                             std::uint64_t declaredSize, const std::string& displayName,
                             const TReadLimits& limits)
    : archive_(archive), index_(index), file_(file), name_(std::move(name)),
      declaredSize_(declaredSize), displayName_(displayName), limits_(limits) {}

ZipPartStream::~ZipPartStream() {
    // The archive handle is not owned here; only the open part is closed.
    if (file_ != nullptr) zip_fclose(file_);
}

std::size_t ZipPartStream::Read(char* buffer, std::size_t size) {
    if (file_ == nullptr) throw SourceFileError(SourceMessages::Damaged(displayName_));
    zip_int64_t n = zip_fread(file_, buffer, size);
    if (n < 0) throw SourceFileError(SourceMessages::Damaged(displayName_));
    // read_ counts the decompressed bytes of all calls since the part was opened or rewound.
    read_ += static_cast<std::uint64_t>(n);
    // libzip stops at the declared size, but the guard does not rely on it.
    if (read_ > declaredSize_) throw SourceFileError(SourceMessages::Damaged(displayName_));
    // The check runs on every read, so a part is stopped as soon as it passes the limit, not after
    // it has been read whole.
    if (read_ > limits_.MaxPartSize) {
        throw SourceFileError(SourceMessages::PartTooLarge(displayName_, name_));
    }
    return static_cast<std::size_t>(n);
}

void ZipPartStream::Rewind() {
    // Reopening by index makes the next Read start at the first byte again. If it fails, file_
    // stays null and each later Read throws Damaged.
    if (file_ != nullptr) zip_fclose(file_);
    read_ = 0;
    file_ = zip_fopen_index(archive_, index_, 0);
    if (file_ == nullptr) throw SourceFileError(SourceMessages::Damaged(displayName_));
}

ZipArchive::ZipArchive(zip* archive, std::string displayName, const TReadLimits& limits)
    : archive_(archive), displayName_(std::move(displayName)), limits_(limits) {}

ZipArchive::ZipArchive(ZipArchive&& other) noexcept
    : archive_(std::exchange(other.archive_, nullptr)),
      displayName_(std::move(other.displayName_)), limits_(other.limits_) {}

ZipArchive& ZipArchive::operator=(ZipArchive&& other) noexcept {
    if (this != &other) {
        // The handle this object held is discarded before it takes over the other one's.
        if (archive_ != nullptr) zip_discard(archive_);
        archive_ = std::exchange(other.archive_, nullptr);
        displayName_ = std::move(other.displayName_);
        limits_ = other.limits_;
    }
    return *this;
}

ZipArchive::~ZipArchive() {
    // The archive is opened read-only, so discarding it loses no changes.
    if (archive_ != nullptr) zip_discard(archive_);
}

ZipArchive ZipArchive::OpenFile(const std::string& path, const TReadLimits& limits) {
    int error = 0;
    // ZIP_CHECKCONS makes libzip check the archive's consistency on open, so a damaged archive is
    // reported here.
    zip* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) ThrowOpenError(error, StartsLikeZip(path), path);
    return ZipArchive(archive, path, limits);
}

ZipArchive ZipArchive::OpenMemory(std::string_view data, const std::string& displayName,
                                  const TReadLimits& limits) {
    zip_error_t error;
    zip_error_init(&error);
    // With freep 0, libzip reads data where it is and does not free it, so those bytes must stay
    // valid for as long as the archive is open.
    zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
    if (source == nullptr) {
        zip_error_fini(&error);
        throw SourceFileError(SourceMessages::CannotOpen(displayName));
    }
    zip* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive == nullptr) {
        // On failure the source still belongs to the caller and is freed here; on success the
        // archive owns it.
        zip_source_free(source);
        int code = zip_error_code_zip(&error);
        zip_error_fini(&error);
        bool looksLikeZip = data.size() >= 4 && data.substr(0, 4) == std::string_view("PK\3\4", 4);
        ThrowOpenError(code, looksLikeZip, displayName);
    }
    zip_error_fini(&error);
    return ZipArchive(archive, displayName, limits);
}

bool ZipArchive::Has(const std::string& name) const {
    // Names are matched regardless of case.
    return zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE) >= 0;
}

std::unique_ptr<ZipPartStream> ZipArchive::Open(const std::string& name) const {
    zip_int64_t index = zip_name_locate(archive_, name.c_str(), ZIP_FL_NOCASE);
    // An absent part gives nullptr rather than an error.
    if (index < 0) return nullptr;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        (stat.valid & ZIP_STAT_SIZE) == 0) {
        throw SourceFileError(SourceMessages::Damaged(displayName_));
    }
    std::uint64_t size = stat.size;
    // Without a known compressed size the size itself is used, which makes the ratio 1.
    std::uint64_t compressed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : size;
    // The ratio test applies only above RatioCheckFrom and uses whole-number division. For
    // example, 200 MB unpacked from 1 MB gives 200, refused when MaxCompressionRatio is below 200.
    // A compressed size of 0 counts as 1.
    if (size > limits_.MaxPartSize ||
        (size > limits_.RatioCheckFrom &&
         size / (compressed == 0 ? 1 : compressed) > limits_.MaxCompressionRatio)) {
        throw SourceFileError(SourceMessages::PartTooLarge(displayName_, name));
    }
    zip_file* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (file == nullptr) throw SourceFileError(SourceMessages::Damaged(displayName_));
    // The size passed here is the declared size that Read later checks the bytes against.
    return std::make_unique<ZipPartStream>(archive_, static_cast<std::uint64_t>(index), file, name, size,
                                           displayName_, limits_);
}

bool ZipArchive::ReadWhole(const std::string& name, std::string& content) const {
    std::unique_ptr<ZipPartStream> part = Open(name);
    if (!part) return false;
    // content is cleared only once the part is found, so a false return leaves it as it was.
    content.clear();
    char buffer[65536];
    while (std::size_t n = part->Read(buffer, sizeof buffer)) content.append(buffer, n);
    return true;
}

}  // namespace brugwerk
