#pragma once

#include "test_files.h"

#include <QStringList>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace ventorel::test {

// The project's receiving server on 127.0.0.1, on a free port, recording
// every request it gets. Stopped with the object. With the option "--https"
// it answers https with a self-signed certificate of its own; with
// "--https-chain", with a certificate signed by a private authority, sending
// both (a chain of two).
class DemoServer {
public:
    struct Request {
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
        double time;  // when it came, in seconds since 1970
    };

    explicit DemoServer(const QStringList& options = {});
    ~DemoServer();

    std::string address() const { return scheme_ + "://127.0.0.1:" + std::to_string(port_); }
    // Its own certificate's SHA-256 fingerprint, as `openssl x509 -fingerprint` prints it.
    std::string certificateFingerprint() const;
    // The same for the authority that signed it ("--https-chain").
    std::string authorityFingerprint() const;
    std::vector<Request> requests() const;

    // Runs the event loop until `count` requests have come, at most `timeoutMs`.
    bool waitForRequests(std::size_t count, int timeoutMs);

private:
    QStringList withCertificate(QStringList options);
    QString path(const char* name) const;
    std::string fingerprintOf(const char* pemFile) const;
    void stop();

    TempFolder folder_;
    std::string scheme_ = "http";
    pid_t process_ = -1;
    int port_ = 0;
};

// An address on 127.0.0.1 where nothing listens: connections are refused.
std::string ClosedAddress();

}  // namespace ventorel::test
