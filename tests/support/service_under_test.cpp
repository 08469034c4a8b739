/*
 * Runs the service as a child process and plays systemd's part around it. Building a
 * ServiceUnderTest lays out the program and its ventorel.ini; start then launches it with its
 * standard error going to a file in the same folder, which journalStream identifies and
 * standardError reads. exitCode reaps the child, and the destructor kills one that was not reaped.
 * A NotifySocket is separate: the test joins the two through the environment it gives to start.
 */
#include "service_under_test.h"

#include "spawn.h"
#include "wait_for.h"

#include <filesystem>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ventorel::test {

// The started program reaches the socket by its path, so SOCK_CLOEXEC keeps this descriptor out of
// it.
NotifySocket::NotifySocket() : socket_(::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0))
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path();
    // A name must leave room for the closing zero, which the zeroed address supplies because
    // copy() writes none.
    if (socket_ < 0 || name.size() >= sizeof address.sun_path)
        throw std::runtime_error("no notification socket");
    name.copy(address.sun_path, name.size());
    if (::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        throw std::runtime_error("the notification socket cannot be bound at " + name);
}

NotifySocket::~NotifySocket() { ::close(socket_); }

std::vector<std::string> NotifySocket::receiveUntil(const std::string& prefix, std::chrono::milliseconds patience)
{
    std::vector<std::string> messages;
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // Reading stops right after the message that matches, so later ones stay in the socket for the
    // next call. When patience runs out, the messages so far are returned and the caller has to
    // look at the last one.
    while (messages.empty() || !messages.back().starts_with(prefix)) {
        // Worked out afresh each turn, so other messages do not lengthen the wait: of 1000 ms, one
        // arriving after 400 leaves 600. The test for zero or less also matters because poll takes
        // a negative timeout as no limit.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{socket_, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            break;
        char message[4096];
        const ssize_t size = ::recv(socket_, message, sizeof message, 0);
        if (size >= 0)
            messages.emplace_back(message, static_cast<std::size_t>(size));
    }
    return messages;
}

// installed_ looks at program_, not at the parameter, which has been moved from by then; program_
// must stay declared before it.
ServiceUnderTest::ServiceUnderTest(const std::string& settings, std::string installedProgram)
    : program_(std::move(installedProgram)), installed_(!program_.empty())
{
    if (!installed_) {
        program_ = folder_.file("ventorel-service");
        std::filesystem::copy_file(VENTOREL_SERVICE_PROGRAM, program_);
    }
    WriteFileBytes(folder_.file("ventorel.ini"), settings);
}

ServiceUnderTest::~ServiceUnderTest()
{
    // process_ is -1 before start and once exitCode has reaped the child. kill(-1) would signal
    // every process this user may signal.
    if (process_ <= 0)
        return;
    ::kill(process_, SIGKILL);
    ::waitpid(process_, nullptr, 0);
}

void ServiceUnderTest::start(const std::map<std::string, std::string>& changes,
                             const std::vector<std::string>& launcher, const std::vector<std::string>& arguments)
{
    // The launcher goes first, so that the emulator, if the build names one, and the program both
    // run inside it.
    std::vector<std::string> command = launcher;
    if (const std::string emulator = VENTOREL_SERVICE_EMULATOR; !emulator.empty())
        command.push_back(emulator);
    command.push_back(program_);
    if (installed_)
        command.push_back(folder_.path());
    command.insert(command.end(), arguments.begin(), arguments.end());
    // Set before `changes` are applied, so a test can replace the state folder, or unset it with
    // an empty value.
    std::map<std::string, std::string> withState = {{"STATE_DIRECTORY", state_.path()}};
    for (const auto& [name, value] : changes)
        withState[name] = value;
    // One process id is kept, so start again only after exitCode has reaped the last child. The
    // file is opened for appending, so a second run adds to the first one's text.
    process_ = Spawn(command, folder_.file("stderr"), withState);
}

std::string ServiceUnderTest::journalStream() const
{
    const std::string journal = folder_.file("stderr");
    // The file is made now if start has not run yet: Spawn opens an existing file without
    // replacing it, so the device and inode found here remain those of the program's standard
    // error.
    if (!std::filesystem::exists(journal))
        WriteFileBytes(journal, "");
    struct stat identity {};
    if (::stat(journal.c_str(), &identity) != 0)
        throw std::runtime_error("cannot stat " + journal);
    return std::to_string(identity.st_dev) + ':' + std::to_string(identity.st_ino);
}

// Call it between start and the child's reaping, while process_ names a real process.
void ServiceUnderTest::signal(int number) const { ::kill(process_, number); }

std::optional<int> ServiceUnderTest::exitCode(std::chrono::milliseconds patience)
{
    int status = 0;
    // waitpid does not block here; WaitFor repeats it and runs the test's event loop in between.
    const bool ended =
        WaitFor([&] { return ::waitpid(process_, &status, WNOHANG) == process_; }, static_cast<int>(patience.count()));
    if (!ended)
        return std::nullopt;
    // Once reaped, the id may be given to another process, so the destructor must not use it.
    process_ = -1;
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

std::string ServiceUnderTest::standardError() const
{
    return std::filesystem::exists(folder_.file("stderr")) ? ReadFileBytes(folder_.file("stderr")) : std::string();
}

}  // namespace ventorel::test
