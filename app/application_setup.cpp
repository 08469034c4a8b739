#include "app/application_setup.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace ventorel {

void QuietBrowserEngine()
{
    constexpr char Flags[] = "QTWEBENGINE_CHROMIUM_FLAGS";
    QByteArray flags = qgetenv(Flags);
    if (!flags.contains("--log-level") && !flags.contains("--enable-logging"))
        qputenv(Flags, flags + " --log-level=3");
    // Its start-up report; QT_LOGGING_RULES still overrides this.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

void InstallQtTranslations(QCoreApplication& application)
{
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale::system(), QStringLiteral("qt"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

}  // namespace ventorel
