// Whole-file reading and writing for the program's own small files (import
// definitions, the settings file). A file is always replaced as a whole: a
// reader sees either the old content or the new, never a mixture, and the
// new content is on disk when the call returns.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace base {

// A short Dutch description of a system error number (errno), for messages.
std::string SystemErrorText(int error);

// The whole content of `path`. Returns nothing when the file does not exist;
// throws std::runtime_error (Dutch) when it exists but cannot be read, or is
// a folder.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces `path` by a file holding `content`: writes a temporary file in the
// same folder, flushes it to disk, renames it over `path` and flushes the
// folder. `permissions` is the mode of the new file; without it an existing
// file keeps its mode and a new one gets 0666 less the umask. On failure the
// old file is left as it was, the temporary file is removed and a
// std::runtime_error with a Dutch message naming the file is raised.
void ReplaceFile(const std::filesystem::path& path, std::string_view content,
                 std::optional<mode_t> permissions = std::nullopt);

// Creates `path` holding `content` with mode `permissions`, only when no file
// of that name exists; an existing file is never touched, even when another
// process creates it at the same moment. Returns true when the file was
// created, false when it existed. Throws like ReplaceFile.
bool CreateFileOnce(const std::filesystem::path& path, std::string_view content, mode_t permissions);

}  // namespace base
