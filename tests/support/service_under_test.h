#pragma once

#include "test_files.h"

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ventorel::test {

// systemd's end of the notification protocol: a datagram socket in a folder
// of its own, to name in NOTIFY_SOCKET.
class NotifySocket {
public:
    NotifySocket();
    ~NotifySocket();
    NotifySocket(const NotifySocket&) = delete;
    NotifySocket& operator=(const NotifySocket&) = delete;

    std::string path() const { return folder_.file("notify"); }
    // Every message received since the last call, waiting at most `patience`
    // until one of them starts with `prefix`; each message in the order sent.
    std::vector<std::string> receiveUntil(const std::string& prefix, std::chrono::milliseconds patience);

private:
    TempFolder folder_;
    int socket_ = -1;
};

// The program with no window as a user installs it: a copy of the built
// executable in a folder of its own, beside a history file and a
// ventorel.ini, started as systemd starts it (with a state folder of its
// own, STATE_DIRECTORY), its standard error kept. Or
// as a package installs it: `installedProgram`, told the folder.
class ServiceUnderTest {
public:
    // `settings` is ventorel.ini's text; the history file is left to the test.
    explicit ServiceUnderTest(const std::string& settings, std::string installedProgram = {});
    ~ServiceUnderTest();
    ServiceUnderTest(const ServiceUnderTest&) = delete;
    ServiceUnderTest& operator=(const ServiceUnderTest&) = delete;

    const TempFolder& folder() const { return folder_; }
    pid_t process() const { return process_; }

    // `launcher` comes before the program (a namespace to run it in);
    // `changes` to the environment as Spawn takes them; `arguments` after it
    // (an installed program is told its folder first).
    void start(const std::map<std::string, std::string>& changes = {}, const std::vector<std::string>& launcher = {},
               const std::vector<std::string>& arguments = {});
    // JOURNAL_STREAM as systemd sets it, naming the file its standard error
    // goes to: the program then marks each line with its priority.
    std::string journalStream() const;
    void signal(int number) const;
    // Its exit code once it has ended by itself, within `patience`; nothing
    // when it is still running then, or was ended by a signal.
    std::optional<int> exitCode(std::chrono::milliseconds patience);
    std::string standardError() const;

private:
    TempFolder folder_, state_;
    std::string program_;
    bool installed_;
    pid_t process_ = -1;
};

}  // namespace ventorel::test
