#pragma once

#include "app/window_program.h"
#include "test_files.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWebEngineView>
#include <cstdio>
#include <memory>
#include <optional>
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

// The window's controls, found by their object names as a user's tools find
// them, and its relay.
struct WindowParts {
    QLabel* fileCaptionLabel;
    QLabel* historyPathLabel;
    QLabel* readingStatusLabel;
    QPushButton* saveCsvButton;
    QPushButton* directSendButton;
    QWebEngineView* browserPane;
    QTableView* observationGrid;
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
    return {FindPart<QLabel>(window, "fileCaptionLabel"),      FindPart<QLabel>(window, "historyPathLabel"),
            FindPart<QLabel>(window, "readingStatusLabel"),    FindPart<QPushButton>(window, "saveCsvButton"),
            FindPart<QPushButton>(window, "directSendButton"), FindPart<QWebEngineView>(window, "browserPane"),
            FindPart<QTableView>(window, "observationGrid"),   &program.relay()};
}

// The window of a program installed in `program`, with `settings` as its
// ventorel.ini (none when empty), shown with its relay not started: the test
// drives the ticks itself, or starts it. Its journal goes to standard error,
// and what the journal remembers to the folder "état" in `program`.
inline std::unique_ptr<WindowProgram> OpenWindow(const TempFolder& program, const std::string& settings,
                                                 const UploadSchedule& schedule = {})
{
    if (!settings.empty())
        WriteFileBytes(program.file("ventorel.ini"), settings);
    auto window = std::make_unique<WindowProgram>(program.path() + "/", schedule,
                                                  JournalPlace{stderr, QString::fromStdString(program.file("Ã©tat"))});
    window->window().show();
    return window;
}

// How far the next tick is, in whole seconds; nothing in the starting
// period, when it is a moment away.
inline std::optional<qint64> SecondsToNextTick(const Relay& relay)
{
    const QDateTime next = relay.nextTick();
    if (!next.isValid())
        return std::nullopt;
    return (QDateTime::currentDateTime().msecsTo(next) + 500) / 1000;
}

}  // namespace ventorel::test
