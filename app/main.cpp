#include "app/application_setup.h"
#include "app/bring_to_front.h"
#include "app/browser_engine.h"
#include "app/main_window.h"
#include "app/relay_lock.h"

#include <QApplication>
#include <QFile>
#include <optional>
#include <stdexcept>

namespace {

// How long a second start waits for the running copy's answer.
constexpr int RunningCopyPatienceMs = 2000;

int RunRelay(QApplication& application)
{
    // The folder of the executable file itself, where "ventorel.ini" lies.
    const QString programDirectory = QCoreApplication::applicationDirPath() + u'/';
    std::optional<ventorel::RelayLock> lock;
    try {
        lock.emplace(programDirectory + QStringLiteral("ventorel.ini"), RunningCopyPatienceMs);
    } catch (const std::runtime_error& error) {
        ventorel::ReportStartFailure(QString::fromStdString(error.what()));
        return 1;
    }
    switch (lock->outcome()) {
    case ventorel::RelayLock::Outcome::RunningCopyShown: return 0;
    case ventorel::RelayLock::Outcome::RunningCopySilent:
        ventorel::ReportStartFailure(
            QStringLiteral("Le relais tourne d\u00E9j\u00E0 avec les r\u00E9glages de ce dossier, mais ne "
                           "r\u00E9pond pas. Cette copie s'arr\u00EAte pour ne pas envoyer chaque relev\u00E9 "
                           "deux fois."));
        return 1;
    case ventorel::RelayLock::Outcome::Held: break;
    }
    ventorel::MainWindow window(QFile::encodeName(programDirectory).toStdString());
    QObject::connect(&*lock, &ventorel::RelayLock::showRequested, &window,
                     [&window] { ventorel::BringToFront(window); });
    window.show();
    return application.exec();
}

}  // namespace

int main(int argc, char** argv)
{
    // The program reads no command line: only its own name reaches Qt.
    return ventorel::RunApplication(argc > 0 ? 1 : 0, argv, RunRelay);
}
