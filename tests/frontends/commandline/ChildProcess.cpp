/*
 * Starts a program with posix_spawn, with standard input from /dev/null and standard output and
 * error through pipes. It drains both pipes with poll, then waits for the child and turns its
 * status into an exit code. Pipe and SpawnActions release their descriptors and action list when
 * they go out of scope, also when an exception leaves RunChild. The parent must close its write
 * ends after spawning, or the reads would never see end of file.
 */
#include "frontends/commandline/ChildProcess.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace brugwerk::test {

namespace {

// Closes its descriptors on every path.
struct Pipe {
    int Ends[2] = {-1, -1};
    Pipe() {
        // O_CLOEXEC keeps the parent's pipe ends out of the child; the dup2 copies on descriptors
        // 1 and 2 do not carry the flag.
        if (pipe2(Ends, O_CLOEXEC) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    }
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    void CloseRead() {
        if (Ends[0] >= 0) close(Ends[0]);
        Ends[0] = -1;
    }
    void CloseWrite() {
        if (Ends[1] >= 0) close(Ends[1]);
        Ends[1] = -1;
    }
};

struct SpawnActions {
    posix_spawn_file_actions_t Actions;
    SpawnActions() { posix_spawn_file_actions_init(&Actions); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&Actions); }
};

// Reads both pipes until both are closed, so that neither stream can fill
// up and block the child.
void ReadBoth(Pipe& out, Pipe& err, std::string& output, std::string& errors) {
    pollfd fds[2] = {{out.Ends[0], POLLIN, 0}, {err.Ends[0], POLLIN, 0}};
    std::string* targets[2] = {&output, &errors};
    int open = 2;
    char buffer[4096];
    while (open > 0) {
        // A timeout of -1 blocks until a stream has data or closes.
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t count = read(fds[i].fd, buffer, sizeof buffer);
            if (count > 0) {
                targets[i]->append(buffer, static_cast<std::size_t>(count));
            } else if (count == 0 || errno != EINTR) {
                fds[i].fd = -1;
                --open;
            }
        }
    }
}

}  // namespace

ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments, bool closeOutput) {
    Pipe out;
    Pipe err;
    SpawnActions actions;
    posix_spawn_file_actions_addopen(&actions.Actions, 0, "/dev/null", O_RDONLY, 0);
    if (closeOutput) {
        // The child then starts with descriptor 1 closed, so its writes to standard output fail.
        posix_spawn_file_actions_addclose(&actions.Actions, 1);
    } else {
        posix_spawn_file_actions_adddup2(&actions.Actions, out.Ends[1], 1);
    }
    posix_spawn_file_actions_adddup2(&actions.Actions, err.Ends[1], 2);

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t child = 0;
    // posix_spawn returns an errno value instead of setting errno.
    const int failed = posix_spawn(&child, program.c_str(), &actions.Actions, nullptr, argv.data(), environ);
    if (failed != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
    out.CloseWrite();
    err.CloseWrite();

    ChildResult result;
    ReadBoth(out, err, result.Output, result.Errors);
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) throw std::runtime_error(std::string("waitpid: ") + std::strerror(errno));
    }
    if (WIFEXITED(status)) {
        result.ExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A child ended by signal 9 reports 137. A status that is neither exit nor signal leaves
        // ExitCode at its default of -1.
        result.ExitCode = 128 + WTERMSIG(status);
    }
    return result;
}

}  // namespace brugwerk::test
