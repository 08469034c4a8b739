#pragma once

#include "app/main_window.h"
#include "test_files.h"

#include <QTimer>
#include <memory>
#include <string>

namespace ventorel::test {

// The window of a program installed in `program`, with `settings` as its
// ventorel.ini (none when empty), shown with its upload timer stopped: the
// test drives the ticks itself.
inline std::unique_ptr<MainWindow> OpenWindowWithoutTimer(const TempFolder& program, const std::string& settings)
{
    if (!settings.empty())
        WriteFileBytes(program.file("ventorel.ini"), settings);
    auto window = std::make_unique<MainWindow>(program.path() + "/");
    window->uploadTimer->stop();
    window->show();
    return window;
}

}  // namespace ventorel::test
