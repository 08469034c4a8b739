/*
 * Runs the Python demo server as a child process and reads back the requests it recorded.
 * Construction makes a certificate with openssl if an https option asks for one, spawns the server
 * and waits until it has written its port. Parent and child then share only files in folder_: the
 * server appends requests to requests.jsonl, which requests() parses and waitForRequests() merely
 * counts. The child is killed with the object.
 */
#include "demo_server.h"

#include "spawn.h"
#include "wait_for.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ventorel::test {

namespace {

// Blocks for at most 30 s and returns the trimmed standard output. A missing openssl makes
// waitForFinished() return false, so it throws just as a timeout or a non-zero exit code does.
std::string Openssl(const QStringList& arguments)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
    return openssl.readAllStandardOutput().trimmed().toStdString();
}

}  // namespace

// Replaces the two https options with the --certificate and --key files made here. Without either,
// the list comes back unchanged and scheme_ stays "http".
QStringList DemoServer::withCertificate(QStringList options)
{
    const bool signedByAuthority = options.removeOne(QStringLiteral("--https-chain"));
    // removeOne() stands first so that "--https" leaves the list even beside "--https-chain"; the
    // chain then wins.
    if (!options.removeOne(QStringLiteral("--https")) && !signedByAuthority)
        return options;
    scheme_ = "https";
    const QString certificate = path("certificate.pem");
    const QString key = path("key.pem");
    if (!signedByAuthority) {
        // Clients check an IP address against the subjectAltName rather than the common name,
        // hence the extension.
        Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                 "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
        return options + QStringList{"--certificate", certificate, "--key", key};
    }
    // A private authority, and the server's certificate it signs; the server sends both.
    const QString authority = path("authority.pem");
    Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Autorite de test", "-addext",
             "basicConstraints=critical,CA:TRUE", "-addext", "keyUsage=critical,keyCertSign", "-keyout",
             path("authority-key.pem"), "-out", authority});
    Openssl({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out",
             path("request.pem")});
    // The request carries no extensions, so the address is added at signing, from this file. The
    // temporary stream closes at the end of the statement, which puts the text on disk before
    // openssl reads it.
    std::ofstream(folder_.file("extensions.cnf")) << "subjectAltName=IP:127.0.0.1\n";
    Openssl({"x509", "-req", "-in", path("request.pem"), "-CA", authority, "-CAkey", path("authority-key.pem"),
             "-CAcreateserial", "-days", "2", "-extfile", path("extensions.cnf"), "-out", path("server.pem")});
    // The server's certificate must come before its issuer, the order TLS sends them in. It also
    // makes fingerprintOf("certificate.pem") give the server's own, as openssl x509 reads the
    // first one.
    std::ofstream(folder_.file("certificate.pem"))
        << std::ifstream(folder_.file("server.pem")).rdbuf() << std::ifstream(folder_.file("authority.pem")).rdbuf();
    return options + QStringList{"--certificate", certificate, "--key", key};
}

QString DemoServer::path(const char* name) const { return QString::fromStdString(folder_.file(name)); }

std::string DemoServer::fingerprintOf(const char* pemFile) const
{
    const std::string said = Openssl({"x509", "-noout", "-fingerprint", "-sha256", "-in", path(pemFile)});
    // Without an "=", npos + 1 wraps round to 0 and the whole output is returned.
    return said.substr(said.find('=') + 1);  // "sha256 Fingerprint=9A:18:..."
}

std::string DemoServer::certificateFingerprint() const { return fingerprintOf("certificate.pem"); }

// authority.pem is made only for "--https-chain"; otherwise openssl fails and this throws.
std::string DemoServer::authorityFingerprint() const { return fingerprintOf("authority.pem"); }

DemoServer::DemoServer(const QStringList& options)
{
    const std::string portFile = folder_.file("port");
    // Port 0 lets the system pick a free port, which the server reports through the port file.
    std::vector<std::string> arguments{"python3",      VENTOREL_SOURCE_DIR "/tools/demo_server.py",
                                       "--port",       "0",
                                       "--port-file",  portFile,
                                       "--record",     folder_.file("requests.jsonl"),
                                       "--with-parent"};
    for (const QString& option : withCertificate(options))
        arguments.push_back(option.toStdString());
    process_ = Spawn(arguments);
    // While the file is missing or empty the extraction fails, and the wait goes on for up to 10
    // s.
    const bool listening = WaitFor([&] { return std::ifstream(portFile) >> port_ && port_ > 0; }, 10000);
    if (!listening) {
        // The destructor does not run when a constructor throws, so the child has to be stopped
        // here.
        stop();
        throw std::runtime_error("the demo server did not start");
    }
}

DemoServer::~DemoServer() { stop(); }

// SIGKILL cannot be caught or ignored, so waitpid() does not wait long; it reaps the child, which
// would otherwise stay a zombie.
void DemoServer::stop()
{
    ::kill(process_, SIGKILL);
    ::waitpid(process_, nullptr, 0);
}

std::vector<DemoServer::Request> DemoServer::requests() const
{
    std::vector<Request> requests;
    std::ifstream in(folder_.file("requests.jsonl"));
    for (std::string line; std::getline(in, line);) {
        // A line that is not a JSON object still adds a Request, with empty fields and time 0.
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        Request& request = requests.emplace_back();
        request.path = entry.value("path").toString().toStdString();
        const QJsonObject headers = entry.value("headers").toObject();
        // Names are put in lower case so that tests find a header however the client spelled it.
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers[it.key().toLower().toStdString()] = it.value().toString().toStdString();
        request.body = QByteArray::fromBase64(entry.value("body").toString().toLatin1()).toStdString();
        request.time = entry.value("time").toDouble();
    }
    return requests;
}

bool DemoServer::waitForRequests(std::size_t count, int timeoutMs)
{
    // One line a request: count them without parsing, as this is polled.
    const auto recorded = [&] {
        // A missing file counts as 0, and a last line counts only once its newline is there.
        std::ifstream in(folder_.file("requests.jsonl"), std::ios::binary);
        return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    };
    return WaitFor([&] { return recorded() >= count; }, timeoutMs);
}

std::string ClosedAddress()
{
    // The system picks the port; the probe closes on return, after the address is built, and
    // leaves nothing listening there.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        throw std::runtime_error("no free port on 127.0.0.1");
    return "http://127.0.0.1:" + std::to_string(probe.serverPort());
}

}  // namespace ventorel::test
