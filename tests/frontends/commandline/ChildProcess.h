// Runs a program as a child process and collects what it leaves behind: its
// standard output, its standard error and its exit code. The child inherits
// the environment of the test (BRUGWERK_HOME, SALDO_CONFIG) and gets no
// standard input.
#pragma once

#include <string>
#include <vector>

namespace brugwerk::test {

struct ChildResult {
    int ExitCode = -1;     // the exit code; 128 + signal number when a signal ended the child
    std::string Output;    // standard output
    std::string Errors;    // standard error
};

// Starts `program` with `arguments` (without the program name), reads both
// output streams to their end and waits for the child. Throws
// std::runtime_error when the child cannot be started. With `closeOutput`
// the child starts with its standard output closed.
ChildResult RunChild(const std::string& program, const std::vector<std::string>& arguments,
                     bool closeOutput = false);

}  // namespace brugwerk::test
