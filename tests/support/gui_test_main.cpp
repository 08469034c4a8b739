// Runs GoogleTest inside a QApplication, as the window and the browser pane need one.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string_view>
#include <unistd.h>

int main(int argc, char** argv)
{
    // The cell texts follow the regional settings and the expected bytes are
    // French. Qt reads them once, early: set them for the whole process.
    constexpr std::string_view French = "fr_FR.UTF-8";
    if (const char* current = std::getenv("LC_ALL"); !current || current != French) {
        ::setenv("LC_ALL", French.data(), 1);
        ::execv("/proc/self/exe", argv);
    }
    // The browser engine refuses its sandbox as root; tests say so explicitly.
    if (::geteuid() == 0)
        ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    testing::InitGoogleTest(&argc, argv);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Qt's own save dialog, which a test can read and answer, whatever the desktop.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
