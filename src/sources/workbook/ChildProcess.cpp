#include "sources/workbook/ChildProcess.h"

#include "sources/SourceFileError.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>

// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace brugwerk {

namespace {

constexpr std::size_t FlushAt = 65536;

// Longest time the child may take; a crafted file must not hang the program.
constexpr unsigned ChildSeconds = 300;

// The child must die quietly and by itself: handlers that the parent
// installed (a crash reporter, a fuzzing engine's death callback) would
// otherwise act on its behalf and report the file's crash as the program's.
void ResetInheritedHandlers() {
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL, SIGALRM}) std::signal(signal, SIG_DFL);
    if (&__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(nullptr);
    // Whatever the library (or a sanitizer watching it) would print is no
    // business of the program's console.
    int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
        dup2(quiet, STDERR_FILENO);
        dup2(quiet, STDOUT_FILENO);
        close(quiet);
    }
}

}  // namespace

void TChildChannel::Put(char kind) {
    buffer_ += kind;
    if (buffer_.size() >= FlushAt) Flush();
}

void TChildChannel::Put(std::uint32_t value) {
    buffer_.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void TChildChannel::Put(const std::string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    buffer_ += text;
    if (buffer_.size() >= FlushAt) Flush();
}

void TChildChannel::Flush() {
    std::size_t at = 0;
    while (at < buffer_.size()) {
        ssize_t n = write(fd_, buffer_.data() + at, buffer_.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) _exit(4);   // the caller has gone: nothing left to do
        at += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

bool TChildReader::Byte(char& kind) { return Bytes(&kind, 1); }

bool TChildReader::Number(std::uint32_t& value) { return Bytes(reinterpret_cast<char*>(&value), sizeof value); }

bool TChildReader::Text(std::string& text) {
    std::uint32_t length = 0;
    if (!Number(length)) return false;
    text.resize(length);
    return length == 0 || Bytes(text.data(), length);
}

bool TChildReader::Bytes(char* out, std::size_t size) {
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

bool TChildReader::Fill() {
    for (;;) {
        ssize_t n = read(fd_, buffer_, sizeof buffer_);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at_ = 0;
        end_ = static_cast<std::size_t>(n);
        return true;
    }
}

void RunInChild(const std::string& path, const std::function<void(TChildChannel&)>& work,
                const std::function<void(TChildReader&)>& receive) {
    int fds[2];
    if (pipe(fds) != 0) throw SourceFileError(SourceMessages::CannotOpen(path));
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
        alarm(ChildSeconds);
        {
            TChildChannel channel(fds[1]);
            try {
                work(channel);
            } catch (const SourceFileError& error) {
                channel.Put('E');
                channel.Put(std::string(error.what()));
            } catch (...) {
                channel.Put('E');
                channel.Put(SourceMessages::Damaged(path));
            }
            channel.Put('Z');
        }
        _exit(0);
    }
    close(fds[1]);
    std::exception_ptr failure;
    try {
        TChildReader reader(fds[0]);
        receive(reader);
    } catch (...) {
        failure = std::current_exception();
        kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (failure) std::rethrow_exception(failure);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw SourceFileError(SourceMessages::Damaged(path));
}

}  // namespace brugwerk
