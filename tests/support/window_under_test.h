#pragma once

#include "app/main_window.h"
#include "relay/relay.h"
#include "relay/upload_schedule.h"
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

// A relay and the window that shows it, made as the program's main() makes
// them; the relay outlives the window.
struct RelayMadeFirst {
    explicit RelayMadeFirst(const std::string& programDirectory) : made(programDirectory) {}
    mutable Relay made;
};

class RelayWindow : private RelayMadeFirst, public MainWindow {
public:
    explicit RelayWindow(const std::string& programDirectory, std::chrono::milliseconds answerPatience = AnswerPatience)
        : RelayMadeFirst(programDirectory), MainWindow(made, answerPatience)
    {
    }
    Relay& relay() const { return made; }
};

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

inline WindowParts PartsOf(const RelayWindow& window)
{
    return {FindPart<QLabel>(window, "fileCaptionLabel"),
            FindPart<QLabel>(window, "historyPathLabel"),
            FindPart<QLabel>(window, "readingStatusLabel"),
            FindPart<QPushButton>(window, "saveCsvButton"),
            FindPart<QPushButton>(window, "directSendButton"),
            FindPart<QWebEngineView>(window, "browserPane"),
            FindPart<QTableView>(window, "observationGrid"),
            window.relay().findChild<QTimer*>(QStringLiteral("uploadTimer")),
            &window.relay()};
}

// The window of a program installed in `program`, with `settings` as its
// ventorel.ini (none when empty), shown with its upload timer stopped: the
// test drives the ticks itself.
inline std::unique_ptr<RelayWindow> OpenWindowWithoutTimer(const TempFolder& program, const std::string& settings,
                                                           std::chrono::milliseconds answerPatience = AnswerPatience)
{
    if (!settings.empty())
        WriteFileBytes(program.file("ventorel.ini"), settings);
    auto window = std::make_unique<RelayWindow>(program.path() + "/", answerPatience);
    PartsOf(*window).uploadTimer->stop();
    window->show();
    return window;
}

}  // namespace ventorel::test
