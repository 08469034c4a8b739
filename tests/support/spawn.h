#pragma once

#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ventorel::test {

// Starts `arguments` (the program looked up in PATH) with posix_spawn rather
// than QProcess: Qt starts programs with a clone flag (CLONE_PIDFD) that
// qemu-user refuses, and the ARM build's tests run there. Its standard output
// goes to /dev/null, its standard error to `standardError` when it is named;
// its environment is this process's with `changes` (an empty value unsets a
// variable). Throws std::runtime_error when it cannot start.
pid_t Spawn(const std::vector<std::string>& arguments, const std::string& standardError = {},
            const std::map<std::string, std::string>& changes = {});

}  // namespace ventorel::test
