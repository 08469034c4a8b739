#pragma once

#include "app/error_box.h"
#include "station/observation_model.h"
#include "station/regional_separators.h"
#include "station/station_settings.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class QWebEngineView;

namespace ventorel {

// The one window: its controls, and the connections from them to the
// station data and the uploads.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // `programDirectory` ends with "/": "ventorel.ini" is read from there.
    explicit MainWindow(std::string programDirectory, QWidget* parent = nullptr);

    QLabel* const fileCaptionLabel;
    QLabel* const historyPathLabel;
    QPushButton* const saveCsvButton;
    QPushButton* const directSendButton;
    QWebEngineView* const browserPane;
    QTableView* const observationGrid;
    QTimer* const uploadTimer;

    // Reloads the table from the history file and posts the newest reading;
    // a failure shows in the tick's error box, which the next success closes.
    void onUploadTick();
    void onSaveCsvClicked();
    void onDirectSendClicked();

protected:
    // Tab and Shift+Tab: the pane, the grid, the save button, the direct-send button.
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeControls();
    void dockGridToBottom();
    void readSettings();
    QString askSaveFileName();

    TickErrorBox tickErrorBox_;
    const std::string programDirectory_;
    StationSettings settings_;
    RegionalSeparators separators_;
    ObservationModel observations_;
};

}  // namespace ventorel
