/*
 * Starts a child through posix_spawnp, with an environment made from this process's own and the
 * caller's changes. The arguments and variables are first held as strings, and Pointers then makes
 * the null-ended arrays that the C call takes. Those arrays point into the strings, which must
 * stay alive and unchanged until the call returns. The caller receives the process id and has to
 * reap the child.
 */
#include "spawn.h"

#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <unistd.h>

namespace ventorel::test {

namespace {

std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes)
{
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        // "PATH=/bin" is looked up as "PATH". A variable in `changes` is left out here and added
        // below unless its value is empty, so no changed name appears twice.
        if (!changes.contains(entry.substr(0, entry.find('='))))
            environment.push_back(entry);
    }
    for (const auto& [name, value] : changes) {
        if (!value.empty())
            environment.push_back(name + '=' + value);
    }
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (std::string& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

pid_t Spawn(const std::vector<std::string>& arguments, const std::string& standardError,
            const std::map<std::string, std::string>& changes)
{
    // A copy is needed because the C call takes pointers to char that is not const. `arguments`
    // must hold at least the program, since its first entry is what gets started.
    std::vector<std::string> argumentTexts = arguments;
    std::vector<std::string> environmentTexts = EnvironmentWith(changes);
    const std::vector<char*> argv = Pointers(argumentTexts);
    const std::vector<char*> envp = Pointers(environmentTexts);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // O_APPEND without O_TRUNC keeps what an earlier run wrote.
    if (!standardError.empty())
        ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, standardError.c_str(),
                                           O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t process = -1;
    // posix_spawnp returns the error number itself rather than setting errno, so that value goes
    // to strerror.
    const int failed = ::posix_spawnp(&process, argv.front(), &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error(arguments.front() + " could not be started: " + std::strerror(failed));
    return process;
}

}  // namespace ventorel::test
