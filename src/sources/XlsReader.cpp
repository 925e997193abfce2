/*
 * Reads .xls workbooks with FreeXL in a forked child process, so a crash or hang on a malformed
 * file ends only the child. The child opens the workbook, turns each cell into text by the
 * CellText rules and writes records to a pipe through Channel. The parent decodes them with Reader
 * into worksheet names or a TSheetData. InChild ties both sides: the parent reads until the 'Z'
 * record, then waits for the child, and turns a missing 'Z', an unknown record or an abnormal exit
 * into Damaged. A SourceFileError in the child travels as an 'E' record and is raised again in the
 * parent.
 */
#include "sources/XlsReader.h"

#include "sources/CellText.h"
#include "sources/SourceFileError.h"

#include <freexl.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace brugwerk {

namespace {

// Owns a FreeXL handle.
class FreeXlWorkbook {
public:
    // metadataOnly chooses freexl_open_info, as used by the worksheet listing, and otherwise
    // freexl_open. A constructor that throws runs no destructor, so each failing path closes the
    // handle itself before throwing.
    FreeXlWorkbook(const std::string& path, bool metadataOnly) : path_(path) {
        int result = metadataOnly ? freexl_open_info(path.c_str(), &handle_)
                                  : freexl_open(path.c_str(), &handle_);
        if (result != FREEXL_OK) {
            // A handle left set by the failed open is closed here, since the destructor will not
            // run.
            if (handle_ != nullptr) freexl_close(handle_);
            handle_ = nullptr;
            Fail(result);
        }
        unsigned int protection = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_PASSWORD, &protection) == FREEXL_OK &&
            protection == FREEXL_BIFF_OBFUSCATED) {
            freexl_close(handle_);
            handle_ = nullptr;
            throw SourceFileError(SourceMessages::PasswordProtected(path_));
        }
    }
    ~FreeXlWorkbook() {
        if (handle_ != nullptr) freexl_close(handle_);
    }
    FreeXlWorkbook(const FreeXlWorkbook&) = delete;
    FreeXlWorkbook& operator=(const FreeXlWorkbook&) = delete;

    const void* Handle() const { return handle_; }

    // Maps a FreeXL result to the user's message: codes not listed count as a damaged file, and a
    // memory shortage becomes std::bad_alloc.
    [[noreturn]] void Fail(int result) const {
        switch (result) {
        case FREEXL_FILE_NOT_FOUND:
            throw SourceFileError(SourceMessages::CannotOpen(path_));
        case FREEXL_INVALID_CFBF_HEADER:
        case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
            throw SourceFileError(SourceMessages::NotAWorkbook(path_));
        case FREEXL_INSUFFICIENT_MEMORY:
            throw std::bad_alloc();
        default:
            throw SourceFileError(SourceMessages::Damaged(path_));
        }
    }

    void Check(int result) const {
        if (result != FREEXL_OK) Fail(result);
    }

    unsigned int SheetCount() const {
        unsigned int count = 0;
        Check(freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count));
        return count;
    }

private:
    std::string path_;
    const void* handle_ = nullptr;
};

// FreeXL types that are not listed give empty text, which ReadXlsWorksheet then skips.
std::string TextOfValue(const FreeXL_CellValue& value, char decimalSeparator) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    switch (value.type) {
    // Integers need no decimal separator; doubles follow NumberText's general format with the
    // reading's separator.
    case FREEXL_CELL_INT:
        return std::to_string(value.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return NumberText(value.value.double_value, decimalSeparator);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return value.value.text_value != nullptr ? value.value.text_value : "";
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
        // The date text is read as year-month-day with an optional time. Fields not found stay 0,
        // so a date alone becomes midnight and DateText writes no time. Text that does not parse
        // is passed on as it is.
        if (value.value.text_value != nullptr &&
            std::sscanf(value.value.text_value, "%d-%d-%d %d:%d:%d", &year, &month, &day, &hour,
                        &minute, &second) >= 3) {
            return DateText(year, month, day, hour, minute, second);
        }
        return value.value.text_value != nullptr ? value.value.text_value : "";
    case FREEXL_CELL_TIME:
        // A time alone needs all three fields and is placed on the zero date, as CellText gives
        // values below 1.
        if (value.value.text_value != nullptr &&
            std::sscanf(value.value.text_value, "%d:%d:%d", &hour, &minute, &second) == 3) {
            return DateText(1899, 12, 30, hour, minute, second);
        }
        return value.value.text_value != nullptr ? value.value.text_value : "";
    default:
        return "";
    }
}

// What the child sends, one record after another: a kind byte, then for
// 'C' (cell) row, column and text; 'N' (worksheet name) text; 'B' (block of
// rows done) nothing; 'E' (refused) the message; 'Z' (done) nothing.
// Numbers are 32-bit in host order (both ends are this program).
class Channel {
public:
    // Records are gathered in a buffer. A kind or a text flushes it once it reaches 65536 bytes,
    // and the destructor flushes the rest.
    explicit Channel(int fd) : fd_(fd) {}
    ~Channel() { Flush(); }

    void Put(char kind) {
        buffer_ += kind;
        if (buffer_.size() >= 65536) Flush();
    }
    void Put(std::uint32_t value) { buffer_.append(reinterpret_cast<const char*>(&value), sizeof value); }
    void Put(const std::string& text) {
        Put(static_cast<std::uint32_t>(text.size()));
        buffer_ += text;
        if (buffer_.size() >= 65536) Flush();
    }
    void Flush() {
        std::size_t at = 0;
        while (at < buffer_.size()) {
            // Partial writes are resumed and EINTR is retried.
            ssize_t n = write(fd_, buffer_.data() + at, buffer_.size() - at);
            if (n < 0 && errno == EINTR) continue;
            // A failed write ends the child at once with status 4, which the parent reports as
            // Damaged.
            if (n <= 0) _exit(4);
            at += static_cast<std::size_t>(n);
        }
        buffer_.clear();
    }

private:
    int fd_;
    std::string buffer_;
};

// Reads the child's records; false at a premature end of the stream.
class Reader {
public:
    // Reads through a 64 KiB buffer. Each getter returns false when the pipe ends before all its
    // bytes arrive, and the receivers turn that into Damaged.
    explicit Reader(int fd) : fd_(fd) {}

    bool Byte(char& kind) { return Bytes(&kind, 1); }
    bool Number(std::uint32_t& value) { return Bytes(reinterpret_cast<char*>(&value), sizeof value); }
    bool Text(std::string& text) {
        std::uint32_t length = 0;
        if (!Number(length)) return false;
        // The string is sized to the length the child sent before its bytes are read.
        text.resize(length);
        return length == 0 || Bytes(text.data(), length);
    }

private:
    bool Bytes(char* out, std::size_t size) {
        while (size > 0) {
            if (at_ == end_ && !Fill()) return false;
            std::size_t n = std::min(size, end_ - at_);
            std::memcpy(out, buffer_ + at_, n);
            at_ += n;
            out += n;
            size -= n;
        }
        return true;
    }
    // Returns false at end of stream (the child closed its end or died) or on a read error; EINTR
    // is retried.
    bool Fill() {
        for (;;) {
            ssize_t n = read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at_ = 0;
            end_ = static_cast<std::size_t>(n);
            return true;
        }
    }

    int fd_;
    char buffer_[65536];
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

// The child must die quietly and by itself: handlers that the parent
// installed (a crash reporter, a fuzzing engine's death callback) would
// otherwise act on its behalf and report the file's crash as the program's.
void ResetInheritedHandlers() {
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGALRM}) std::signal(signal, SIG_DFL);
    // The weak declaration is null without a sanitizer runtime, so the callback is cleared only
    // when the runtime is present.
    if (&__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(nullptr);
}

// Longest time the child may take; a crafted file must not hang the program.
constexpr unsigned ChildSeconds = 300;

// Runs `work` in a child that writes to a Channel, and `receive` here on
// what it sends. Throws Damaged when the child does not end cleanly.
void InChild(const std::string& path, const std::function<void(Channel&)>& work,
             const std::function<void(Reader&)>& receive) {
    int fds[2];
    if (pipe(fds) != 0) throw SourceFileError(SourceMessages::CannotOpen(path));
    // Flushing all stdio streams before the fork leaves no buffered output copied into the child.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        throw SourceFileError(SourceMessages::CannotOpen(path));
    }
    if (child == 0) {
        close(fds[0]);
        ResetInheritedHandlers();
        // When the time runs out, SIGALRM, reset to its default, kills the child. The parent then
        // sees the stream end and an abnormal exit, and reports Damaged.
        alarm(ChildSeconds);
        // Whatever FreeXL (or a sanitizer watching it) would print is no
        // business of the program's console.
        int quiet = open("/dev/null", O_WRONLY);
        if (quiet >= 0) {
            dup2(quiet, STDERR_FILENO);
            dup2(quiet, STDOUT_FILENO);
            close(quiet);
        }
        {
            // Scoped so the Channel destructor flushes every record, 'Z' included, before _exit,
            // which flushes nothing.
            Channel channel(fds[1]);
            try {
                work(channel);
            } catch (const SourceFileError& error) {
                // A SourceFileError keeps its own text, such as NoSuchWorksheet; any other
                // exception, bad_alloc included, becomes Damaged.
                channel.Put('E');
                channel.Put(std::string(error.what()));
            } catch (...) {
                channel.Put('E');
                channel.Put(SourceMessages::Damaged(path));
            }
            // 'Z' follows an 'E' too, but the parent stops at the 'E', so a 'Z' reaches a receiver
            // only after a complete read.
            channel.Put('Z');
        }
        // _exit ends the child without running destructors or atexit handlers inherited from the
        // parent.
        _exit(0);
    }
    // The parent closes its copy of the write end; otherwise the pipe would never reach end of
    // stream when the child dies without 'Z', and Reader would block.
    close(fds[1]);
    std::exception_ptr failure;
    try {
        Reader reader(fds[0]);
        receive(reader);
    } catch (...) {
        failure = std::current_exception();
        // Killing the child keeps it from blocking on a pipe that no one reads any more, and lets
        // waitpid return.
        kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    // The child is waited for on every path, including after a failure; EINTR is retried.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // An error found while reading, such as the child's 'E' or a limit in TSheetData::Add, takes
    // precedence over the exit status.
    if (failure) std::rethrow_exception(failure);
    // A child ended by a signal (a crash or the alarm) or with a nonzero status counts as a
    // damaged file, even when its records were complete.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw SourceFileError(SourceMessages::Damaged(path));
}

}  // namespace

std::vector<std::string> ListXlsWorksheets(const std::string& path) {
    std::vector<std::string> names;
    InChild(
        path,
        [&](Channel& channel) {
            FreeXlWorkbook workbook(path, true);
            unsigned int count = workbook.SheetCount();
            // Worksheet indices go to FreeXL as unsigned short, so at most 65536 names are listed.
            for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
                const char* name = nullptr;
                workbook.Check(freexl_get_worksheet_name(workbook.Handle(), static_cast<unsigned short>(i), &name));
                channel.Put('N');
                channel.Put(std::string(name != nullptr ? name : ""));
            }
        },
        [&](Reader& reader) {
            char kind = 0;
            std::string text;
            // Every record other than 'Z' and 'E' is taken as a name; only 'Z' ends the stream
            // normally.
            while (reader.Byte(kind)) {
                if (kind == 'Z') return;
                if (!reader.Text(text)) break;
                if (kind == 'E') throw SourceFileError(text);
                names.push_back(text);
            }
            throw SourceFileError(SourceMessages::Damaged(path));
        });
    return names;
}

TSheetData ReadXlsWorksheet(const std::string& path, int number, const TSheetReadOptions& options) {
    TSheetData data;
    InChild(
        path,
        [&](Channel& channel) {
            FreeXlWorkbook workbook(path, false);
            // number is 1-based, while FreeXL takes a 0-based index, hence number - 1 below.
            if (number < 1 || static_cast<unsigned int>(number) > workbook.SheetCount()) {
                throw SourceFileError(SourceMessages::NoSuchWorksheet(path, number));
            }
            const void* handle = workbook.Handle();
            workbook.Check(freexl_select_active_worksheet(handle, static_cast<unsigned short>(number - 1)));
            unsigned int rows = 0;
            unsigned short columns = 0;
            workbook.Check(freexl_worksheet_dimensions(handle, &rows, &columns));
            // Every position inside FreeXL's dimensions is asked for; empty cells and cells whose
            // text is empty send nothing.
            for (unsigned int r = 0; r < rows; ++r) {
                for (unsigned short c = 0; c < columns; ++c) {
                    FreeXL_CellValue value;
                    workbook.Check(freexl_get_cell_value(handle, r, c, &value));
                    if (value.type == FREEXL_CELL_NULL) continue;
                    std::string text = TextOfValue(value, options.DecimalSeparator);
                    if (text.empty()) continue;
                    channel.Put('C');
                    // Rows and columns are sent 1-based, as TSheetData expects.
                    channel.Put(static_cast<std::uint32_t>(r + 1));
                    channel.Put(static_cast<std::uint32_t>(c + 1));
                    channel.Put(text);
                }
                // A 'B' follows every RowBlockSize rows (after rows 1250, 2500, ...), so the
                // parent can process messages while the child is still reading.
                if ((r + 1) % RowBlockSize == 0) channel.Put('B');
            }
        },
        [&](Reader& reader) {
            char kind = 0;
            std::uint32_t row = 0;
            std::uint32_t column = 0;
            std::string text;
            while (reader.Byte(kind)) {
                switch (kind) {
                case 'Z':
                    return;
                case 'B':
                    // OnBlock runs in the parent process, so the user interface keeps processing
                    // its messages during the child's read.
                    if (options.OnBlock) options.OnBlock();
                    continue;
                case 'E':
                    if (!reader.Text(text)) break;
                    throw SourceFileError(text);
                case 'C':
                    if (!reader.Number(row) || !reader.Number(column) || !reader.Text(text)) break;
                    // BIFF8 sheets have at most 65536 rows and 256 columns.
                    if (row < 1 || row > 65536 || column < 1 || column > 256) break;
                    // Limits are applied here in the parent; a TooLarge or TooMuchText thrown here
                    // makes InChild kill the child and raise the error.
                    data.Add(static_cast<int>(row), static_cast<int>(column), std::move(text), options.Limits, path);
                    continue;
                default:
                    break;
                }
                // Any record that is cut short, out of range or of an unknown kind ends the loop
                // and the read as Damaged.
                break;
            }
            throw SourceFileError(SourceMessages::Damaged(path));
        });
    return data;
}

}  // namespace brugwerk
