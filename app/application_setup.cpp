#include "app/application_setup.h"

#include "app/browser_engine.h"
#include "app/error_box.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace ventorel {

namespace {

// Before the application exists: the engine reads its flags once, at start.
void QuietBrowserEngine()
{
    constexpr char Flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    // The quiet level is the program's own, as a program it starts inherits
    // it; any other level, or --enable-logging, is the user asking.
    constexpr char QuietLevel[] = "--log-level=3";
    const QByteArray flags = qgetenv(Flags);
    if (flags.contains("--enable-logging") || (flags.contains("--log-level") && !flags.contains(QuietLevel)))
        return;
    if (!flags.contains(QuietLevel))
        qputenv(Flags, flags + ' ' + QuietLevel);
    // Its start-up report, and the reply pages' console (a refused connection
    // fills it); QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false\njs=false"));
}

QtMessageHandler engineDefaultHandler = nullptr;

// With no screen (the offscreen platform, a board run as a service) there is
// no graphics card to draw with: the engine's pages are drawn in software,
// and the engine's word that it found no graphics backend is no news.
void DrawInSoftwareWithoutAScreen()
{
    if (qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return;
    if (!qEnvironmentVariableIsSet("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    engineDefaultHandler =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (message.trimmed() != u"No suitable graphics backend found")
                engineDefaultHandler(type, context, message);
        });
}

void InstallTranslations(QCoreApplication& application)
{
    for (const QString& catalogue : {QStringLiteral("qt"), QStringLiteral("qtwebengine")}) {
        auto* translator = new QTranslator(&application);
        if (translator->load(QLocale::system(), catalogue, QStringLiteral("_"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(translator);
    }
}

}  // namespace

int RunApplication(int argc, char** argv, const std::function<int(QApplication&)>& body)
{
    QuietBrowserEngine();
    DrawInSoftwareWithoutAScreen();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    InstallTranslations(application);
    if (const QString why = BrowserEngineStartProblem(); !why.isEmpty()) {
        ReportStartFailure(why);
        return 1;
    }
    return body(application);
}

}  // namespace ventorel
