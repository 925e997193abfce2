/*
 * Reads whole files and writes them so that a reader sees either the old content or the new, never
 * a half-written file. Both writers first put the content in a uniquely named temporary file in
 * the target's folder, flush it to disk and close it. ReplaceFile then renames that file over the
 * target, while CreateFileOnce hard-links it to the target name only if that name is still free.
 * Afterwards the folder is flushed so the new name survives a crash. Descriptor and TemporaryFile
 * close and remove whatever a thrown error leaves behind, and every error message takes its reason
 * from SystemErrorText.
 */
#include "base/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

std::runtime_error WriteError(const std::filesystem::path& path, int error) {
    return std::runtime_error("Het bestand " + path.string() + " kan niet geschreven worden: " +
                              SystemErrorText(error) + ".");
}

// Closes a descriptor when it goes out of scope, unless released.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closes now and reports the error close gives (0 when none).
    int Close() {
        int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Removes the temporary file on every path that does not hand it over.
class TemporaryFile {
public:
    explicit TemporaryFile(std::filesystem::path path) : path_(std::move(path)) {}
    ~TemporaryFile() { if (!path_.empty()) ::unlink(path_.c_str()); }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    void Release() { path_.clear(); }

private:
    std::filesystem::path path_;
};

std::filesystem::path FolderOf(const std::filesystem::path& path) {
    std::filesystem::path folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// write may take only part of the data, so this loops: 100 bytes with 60 written leaves 40 for the
// next call. EINTR is retried, any other error returns its errno, and 0 means everything was
// written.
int WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

// Flushes the folder entry of a renamed or linked file. Some file systems
// cannot sync a folder (EINVAL); the file itself is on disk then already.
int SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return errno;
    Descriptor guard(fd);
    if (::fsync(fd) != 0 && errno != EINVAL) return errno;
    return guard.Close();
}

// Writes `content` to a new temporary file beside `path` and flushes it. The
// returned object removes the file unless it is released.
std::unique_ptr<TemporaryFile> WriteTemporary(const std::filesystem::path& path, std::string_view content,
                                              std::optional<mode_t> permissions) {
    std::filesystem::path folder = FolderOf(path);
    // Names look like ".<name>.tmp-<pid>-<attempt>". Keeping the file in the target's folder keeps
    // rename and link on one file system, which both calls require.
    std::string stem = "." + path.filename().string() + ".tmp-" + std::to_string(::getpid()) + "-";
    int fd = -1;
    std::filesystem::path temporary;
    // O_EXCL makes open fail on an existing name instead of reusing it. Attempts 0 to 1000 are
    // tried, which is 1001 names, and any error other than EEXIST throws at once.
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = folder / (stem + std::to_string(attempt));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                    permissions ? *permissions : 0666);
        if (fd < 0 && (errno != EEXIST || attempt >= 1000)) throw WriteError(path, errno);
    }
    Descriptor file(fd);
    // The guard exists before fchmod and the write, so a throw from either of them removes the
    // temporary file.
    auto result = std::make_unique<TemporaryFile>(temporary);
    if (permissions) {
        // The umask may have taken bits away; the caller asked for exactly these.
        if (::fchmod(fd, *permissions) != 0) throw WriteError(path, errno);
    } else {
        // Without explicit permissions, the existing target's mode is copied, including its
        // setuid, setgid and sticky bits. If there is no target, stat fails and the file keeps
        // 0666 less the umask.
        struct stat existing {};
        if (::stat(path.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
            throw WriteError(path, errno);
        }
    }
    if (int error = WriteAll(fd, content)) throw WriteError(path, error);
    // The data reaches the disk before rename or link can make it visible under the target name.
    if (::fsync(fd) != 0) throw WriteError(path, errno);
    if (int error = file.Close()) throw WriteError(path, error);
    return result;
}

}  // namespace

// Dutch text for common errno values; any other value falls back to strerror.
std::string SystemErrorText(int error) {
    switch (error) {
        case ENOENT: return "het bestand of de map bestaat niet";
        case EACCES:
        case EPERM: return "geen toegang";
        case ENOSPC: return "de schijf is vol";
        case EDQUOT: return "de schijfruimte van de gebruiker is op";
        case EROFS: return "het bestandssysteem is alleen-lezen";
        case EISDIR: return "het is een map";
        case ENOTDIR: return "een deel van het pad is geen map";
        case ENAMETOOLONG: return "de naam is te lang";
        case EIO: return "invoer-/uitvoerfout";
        default: return std::strerror(error);
    }
}

// Returns nullopt only for a missing file. An empty file gives an empty string, and any other
// failure throws. Reads 64 KiB at a time and retries on EINTR.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return std::nullopt;
        throw std::runtime_error("Het bestand " + path.string() + " kan niet gelezen worden: " +
                                 SystemErrorText(errno) + ".");
    }
    Descriptor file(fd);
    std::string content;
    char buffer[65536];
    for (;;) {
        ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("Het bestand " + path.string() + " kan niet gelezen worden: " +
                                     SystemErrorText(errno) + ".");
        }
        if (count == 0) break;
        content.append(buffer, static_cast<std::size_t>(count));
    }
    return content;
}

void ReplaceFile(const std::filesystem::path& path, std::string_view content, std::optional<mode_t> permissions) {
    std::unique_ptr<TemporaryFile> temporary = WriteTemporary(path, content, permissions);
    // rename replaces the target in one step, and Release follows because the temporary name no
    // longer exists. If the folder sync then fails, this throws even though the target already
    // holds the new content.
    if (::rename(temporary->Path().c_str(), path.c_str()) != 0) throw WriteError(path, errno);
    temporary->Release();
    if (int error = SyncFolder(FolderOf(path))) throw WriteError(path, error);
}

bool CreateFileOnce(const std::filesystem::path& path, std::string_view content, mode_t permissions) {
    // The temporary is never released here, so its destructor removes the temporary name on every
    // path, and after a successful link the content stays under path. When the name already
    // exists, this returns false and nothing is written under path.
    std::unique_ptr<TemporaryFile> temporary = WriteTemporary(path, content, permissions);
    // link() refuses an existing name, so a file that appeared meanwhile is kept.
    if (::link(temporary->Path().c_str(), path.c_str()) != 0) {
        if (errno == EEXIST) return false;
        throw WriteError(path, errno);
    }
    if (int error = SyncFolder(FolderOf(path))) throw WriteError(path, error);
    return true;
}

}  // namespace base
