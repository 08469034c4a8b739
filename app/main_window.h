#pragma once

#include "app/error_box.h"

#include <QWidget>
#include <string>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QWebEngineView;

namespace ventorel {

class Relay;

// The one window: it lays out the controls and connects the timer and the
// buttons to the relay. Each control has an object name: "fileCaptionLabel",
// "historyPathLabel", "saveCsvButton", "directSendButton", "browserPane",
// "observationGrid", the timer "uploadTimer" and the relay "relay".
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `programDirectory` ends with "/": "ventorel.ini" is read from there.
    // The first upload comes about a second after the window is made.
    explicit MainWindow(std::string programDirectory, QWidget* parent = nullptr);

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
    void saveCsv();
    QString askSaveFileName();

    QLabel* const fileCaptionLabel_;
    QLabel* const historyPathLabel_;
    QPushButton* const saveCsvButton_;
    QPushButton* const directSendButton_;
    QWebEngineView* const browserPane_;
    QTableView* const observationGrid_;
    QTimer* const uploadTimer_;
    Relay* const relay_;
    TickErrorBox tickErrorBox_;
};

}  // namespace ventorel
