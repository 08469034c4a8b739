#pragma once

#include "app/error_box.h"

#include <QWidget>
#include <chrono>

class QLabel;
class QPushButton;
class QTableView;
class QWebEngineView;

namespace ventorel {

class PanePoster;
class Relay;
struct ReadingStatus;

// The one window: it lays out the controls, connects the buttons and the
// browser pane to the relay it shows, and shows what that relay says. Each
// control has an object name: "fileCaptionLabel", "historyPathLabel",
// "readingStatusLabel", "saveCsvButton", "directSendButton", "browserPane",
// "observationGrid".
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `relay` outlives the window. A post with no answer within
    // `answerPatience` is not received.
    MainWindow(Relay& relay, std::chrono::milliseconds answerPatience, QWidget* parent = nullptr);

protected:
    // Tab and Shift+Tab: the pane, the grid, the save button, the direct-send button.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    void nameControls();
    void connectControls();
    void dockGridToBottom();
    void connectPane();
    void showHistoryPath();
    void showReadingStatus(const ReadingStatus& status);
    void saveCsv();
    QString askSaveFileName();

    QLabel* const fileCaptionLabel_;
    QLabel* const historyPathLabel_;
    QLabel* const readingStatusLabel_;
    QPushButton* const saveCsvButton_;
    QPushButton* const directSendButton_;
    QWebEngineView* const browserPane_;
    QTableView* const observationGrid_;
    Relay* const relay_;  // not owned
    PanePoster* poster_ = nullptr;
    TickErrorBox tickErrorBox_;
};

}  // namespace ventorel
