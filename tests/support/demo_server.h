#pragma once

#include "test_files.h"

#include <QProcess>
#include <QStringList>
#include <map>
#include <string>
#include <vector>

namespace ventorel::test {

// The project's receiving server on 127.0.0.1, on a free port, recording
// every request it gets. Stopped with the object.
class DemoServer {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    explicit DemoServer(const QStringList& options = {});
    ~DemoServer();

    std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::vector<Request> requests() const;

    // Runs the event loop until `count` requests have come, at most `timeoutMs`.
    bool waitForRequests(std::size_t count, int timeoutMs);

private:
    TempFolder folder_;
    QProcess process_;
    int port_ = 0;
};

}  // namespace ventorel::test
