// Runs a program and measures it: wall time from start to exit, and the CPU
// time it used in user and kernel mode, so that a benchmark can tell the
// program's own work from waiting for the disk or for other processes.
//
//   bench_time_run <output file> <program> [arguments...]
//
// The program's standard output goes to <output file>. Prints one line,
// "<wall> <user> <system>" in seconds, and exits with the program's status.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_time_run <output file> <program> [arguments...]\n");
        return 2;
    }
    const int output = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) {
        std::perror("bench_time_run: output file");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0) {
        std::perror("bench_time_run: fork");
        return 2;
    }
    if (child == 0) {
        if (dup2(output, STDOUT_FILENO) < 0) _exit(127);
        execvp(argv[2], argv + 2);
        std::perror("bench_time_run: exec");
        _exit(127);
    }
    close(output);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("bench_time_run: wait");
        return 2;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    std::printf("%.3f %.3f %.3f\n", wall, seconds(usage.ru_utime), seconds(usage.ru_stime));
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
