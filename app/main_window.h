#pragma once

#include "app/error_box.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QWebEngineView;

namespace ventorel {

class Relay;
struct ReadingStatus;

// The one window: it lays out the controls, connects the buttons to the
// relay it shows, and shows what that relay says; its browser pane shows
// what the relay's posts bring back. Each
// control has an object name: "fileCaptionLabel", "historyPathLabel",
// "readingStatusLabel", "saveCsvButton", "directSendButton", "browserPane",
// "observationGrid".
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `relay` outlives the window.
    explicit MainWindow(Relay& relay, QWidget* parent = nullptr);

    // Where the posts' replies are shown.
    QWebEngineView& browserPane() const { return *browserPane_; }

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
    TickErrorBox tickErrorBox_;
};

}  // namespace ventorel
