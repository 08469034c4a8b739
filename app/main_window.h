#pragma once

#include "station/observation_model.h"
#include "station/regional_separators.h"
#include "station_settings.h"

#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;

namespace ventorel {

class TWebBrowser;

// The one window: wires its controls to the station data and the uploads.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // `programDirectory` ends with "/": "ventorel.ini" is read from there.
    explicit TForm1(std::string programDirectory, QWidget* parent = nullptr);

    QLabel* const Label2;
    QLabel* const Label1;
    QPushButton* const Button1;
    QPushButton* const Button2;
    TWebBrowser* const WebBrowser1;
    QTableView* const StringGrid1;
    QTimer* const Timer1;

    // The save dialog's question: a path, or empty when the user cancels.
    std::function<QString()> askSaveFileName;

    const StationSettings& settings() const { return settings_; }
    const ObservationModel& observations() const { return observations_; }

    void Timer1Timer();
    void Button1Click();
    void Button2Click();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void placeControls();
    void dockGridToBottom();
    QString askSaveFileNameInDialog();

    void LoadHistory();
    void SendLatestReading();
    void SendImportRequest();

    const std::string programDirectory_;
    StationSettings settings_;
    RegionalSeparators separators_;
    ObservationModel observations_;
    bool tickRunning_ = false;
};

}  // namespace ventorel
