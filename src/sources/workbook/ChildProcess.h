// Runs work that is not safe against hostile input (a C library parsing a
// file) in a child process, and streams its results back through a pipe.
// Whatever happens in the child (a crash, a sanitizer report, a hang) stays
// there: the caller gets a Damaged error for the file instead.
//
// The child is a fork of this process: it must only compute and send
// through its channel, and it ends with _exit, never returning.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace brugwerk {

// The child's end: records are a kind byte followed by numbers (32-bit, host
// order: both ends are this program) and texts (length and bytes), as the
// two sides agree.
class TChildChannel {
public:
    explicit TChildChannel(int fd) : fd_(fd) {}
    ~TChildChannel() { Flush(); }
    TChildChannel(const TChildChannel&) = delete;
    TChildChannel& operator=(const TChildChannel&) = delete;

    void Put(char kind);
    void Put(std::uint32_t value);
    void Put(const std::string& text);
    void Flush();

private:
    int fd_;
    std::string buffer_;
};

// The caller's end. Each read returns false when the stream ends early.
class TChildReader {
public:
    explicit TChildReader(int fd) : fd_(fd) {}
    TChildReader(const TChildReader&) = delete;
    TChildReader& operator=(const TChildReader&) = delete;

    bool Byte(char& kind);
    bool Number(std::uint32_t& value);
    bool Text(std::string& text);

private:
    bool Bytes(char* out, std::size_t size);
    bool Fill();

    int fd_;
    char buffer_[65536];
    std::size_t at_ = 0;
    std::size_t end_ = 0;
};

// Forks; the child runs `work` and then sends 'Z' (done), or 'E' with the
// message of the SourceFileError it threw (Damaged for any other
// exception). The caller runs `receive` on the stream meanwhile; what
// `receive` throws is raised again after the child has been killed and
// reaped. Throws SourceFileError: Damaged when the child does not exit
// cleanly (crash, killed after its time limit), CannotOpen when no child
// can be started. `path` names the file in messages.
void RunInChild(const std::string& path, const std::function<void(TChildChannel&)>& work,
                const std::function<void(TChildReader&)>& receive);

}  // namespace brugwerk
