#include "app/application_setup.h"
#include "app/browser_engine.h"
#include "app/main_window.h"

#include <QApplication>
#include <QFile>

int main(int argc, char** argv)
{
    // The program reads no command line: only its own name reaches Qt.
    int qtArgc = argc > 0 ? 1 : 0;
    ventorel::QuietBrowserEngine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(qtArgc, argv);
    ventorel::InstallQtTranslations(app);
    if (const QString why = ventorel::BrowserEngineStartProblem(); !why.isEmpty()) {
        ventorel::ReportStartFailure(why);
        return 1;
    }
    // The folder of the executable file itself, where "ventorel.ini" lies.
    ventorel::MainWindow window(QFile::encodeName(QCoreApplication::applicationDirPath() + u'/').toStdString());
    window.show();
    return app.exec();
}
