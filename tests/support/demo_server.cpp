#include "demo_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace ventorel::test {

namespace {

std::string Openssl(const QStringList& arguments)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        throw std::runtime_error("openssl failed: " + openssl.readAllStandardError().toStdString());
    return openssl.readAllStandardOutput().trimmed().toStdString();
}

// posix_spawn rather than QProcess: Qt starts programs with a clone flag
// (CLONE_PIDFD) that qemu-user refuses, and the ARM build's tests run there.
pid_t Spawn(const QStringList& arguments)
{
    std::vector<std::string> texts;
    std::transform(arguments.begin(), arguments.end(), std::back_inserter(texts),
                   [](const QString& argument) { return argument.toStdString(); });
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t process = -1;
    const int failed = ::posix_spawnp(&process, argv.front(), &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error(texts.front() + " could not be started: " + std::strerror(failed));
    return process;
}

}  // namespace

QStringList DemoServer::withCertificate(QStringList options)
{
    if (!options.removeOne(QStringLiteral("--https")))
        return options;
    scheme_ = "https";
    const QString certificate = QString::fromStdString(folder_.file("certificate.pem"));
    const QString key = QString::fromStdString(folder_.file("key.pem"));
    Openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
             "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", certificate});
    return options + QStringList{"--certificate", certificate, "--key", key};
}

std::string DemoServer::certificateFingerprint() const
{
    const std::string said = Openssl(
        {"x509", "-noout", "-fingerprint", "-sha256", "-in", QString::fromStdString(folder_.file("certificate.pem"))});
    return said.substr(said.find('=') + 1);  // "sha256 Fingerprint=9A:18:..."
}

DemoServer::DemoServer(const QStringList& options)
{
    const std::string portFile = folder_.file("port");
    process_ = Spawn(QStringList{QStringLiteral("python3"), QStringLiteral(VENTOREL_SOURCE_DIR "/tools/demo_server.py"),
                                 QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"),
                                 QString::fromStdString(portFile), QStringLiteral("--record"),
                                 QString::fromStdString(folder_.file("requests.jsonl"))} +
                     withCertificate(options));
    const bool listening = QTest::qWaitFor([&] { return std::ifstream(portFile) >> port_ && port_ > 0; }, 10000);
    if (!listening) {
        stop();
        throw std::runtime_error("the demo server did not start");
    }
}

DemoServer::~DemoServer() { stop(); }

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
        const QJsonObject entry = QJsonDocument::fromJson(QByteArray::fromStdString(line)).object();
        Request& request = requests.emplace_back();
        request.path = entry.value("path").toString().toStdString();
        const QJsonObject headers = entry.value("headers").toObject();
        for (auto it = headers.begin(); it != headers.end(); ++it)
            request.headers[it.key().toLower().toStdString()] = it.value().toString().toStdString();
        request.body = QByteArray::fromBase64(entry.value("body").toString().toLatin1()).toStdString();
    }
    return requests;
}

bool DemoServer::waitForRequests(std::size_t count, int timeoutMs)
{
    // One line a request: count them without parsing, as this is polled.
    const auto recorded = [&] {
        std::ifstream in(folder_.file("requests.jsonl"), std::ios::binary);
        return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    };
    return QTest::qWaitFor([&] { return recorded() >= count; }, timeoutMs);
}

}  // namespace ventorel::test
