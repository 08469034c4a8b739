// Runs GoogleTest inside a QApplication set up as the program's own, as the
// window and the browser pane need one.
#include "app/application_setup.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>
#include <unistd.h>

namespace {

// A French user's settings and nothing else: the expected cell bytes use
// their separators, and Qt's own texts their language.
void RunAsAFrenchUser(char** argv)
{
    constexpr std::string_view French = "fr_FR.UTF-8";
    const char* current = std::getenv("LANG");
    if (current && current == French && !std::getenv("LC_ALL") && !std::getenv("LANGUAGE"))
        return;
    for (const char* overriding : {"LC_ALL", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
        ::unsetenv(overriding);
    ::setenv("LANG", French.data(), 1);
    // Qt reads them once, early: start again with them.
    ::execv("/proc/self/exe", argv);
    // Under qemu-user, say, which cannot run itself again: the expected bytes would not hold.
    std::perror("the tests could not start again as a French user; set LANG=fr_FR.UTF-8 and unset LC_ALL");
    std::exit(2);
}

}  // namespace

int main(int argc, char** argv)
{
    RunAsAFrenchUser(argv);
    // The browser engine refuses its sandbox as root; tests say so explicitly.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    // Qt's own save dialog, which a test can read and answer, whatever the desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    return ventorel::RunApplication(argc, argv, [](QApplication&) { return RUN_ALL_TESTS(); });
}
