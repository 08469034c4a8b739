#pragma once

#include "app/window_program.h"
#include "test_files.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWebEngineView>
#include <memory>
#include <stdexcept>
#include <string>

namespace ventorel::test {

// The standard schedule, with another answer patience.
inline UploadSchedule WithAnswerPatience(std::chrono::milliseconds answerPatience)
{
    UploadSchedule schedule;
    schedule.answerPatience = answerPatience;
    return schedule;
}

// The window's controls, its timer and its relay, found by their object
// names as a user's tools find them.
struct WindowParts {
    QLabel* fileCaptionLabel;
    QLabel* historyPathLabel;
    QLabel* readingStatusLabel;
    QPushButton* saveCsvButton;
    QPushButton* directSendButton;
    QWebEngineView* browserPane;
    QTableView* observationGrid;
    QTimer* uploadTimer;
    Relay* relay;
};

template <typename T>
T* FindPart(const QWidget& window, const char* name)
{
    T* const part = window.findChild<T*>(QString::fromLatin1(name));
    if (part == nullptr)
        throw std::logic_error(std::string("the window has no ") + name);
    return part;
}

inline WindowParts PartsOf(WindowProgram& program)
{
    const QWidget& window = program.window();
    return {FindPart<QLabel>(window, "fileCaptionLabel"),
            FindPart<QLabel>(window, "historyPathLabel"),
            FindPart<QLabel>(window, "readingStatusLabel"),
            FindPart<QPushButton>(window, "saveCsvButton"),
            FindPart<QPushButton>(window, "directSendButton"),
            FindPart<QWebEngineView>(window, "browserPane"),
            FindPart<QTableView>(window, "observationGrid"),
            program.relay().findChild<QTimer*>(QStringLiteral("uploadTimer")),
            &program.relay()};
}

// The window of a program installed in `program`, with `settings` as its
// ventorel.ini (none when empty), shown with its upload timer stopped: the
// test drives the ticks itself.
inline std::unique_ptr<WindowProgram> OpenWindowWithoutTimer(const TempFolder& program, const std::string& settings,
                                                             const UploadSchedule& schedule = {})
{
    if (!settings.empty())
        WriteFileBytes(program.file("ventorel.ini"), settings);
    auto window = std::make_unique<WindowProgram>(program.path() + "/", schedule);
    PartsOf(*window).uploadTimer->stop();
    window->window().show();
    return window;
}

}  // namespace ventorel::test
