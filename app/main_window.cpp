#include "app/main_window.h"

#include "app/browser_pane.h"
#include "app/error_box.h"
#include "app/observation_grid.h"
#include "app/upload_timer.h"
#include "upload/csv_export.h"
#include "upload/direct_send.h"
#include "upload/latest_reading_upload.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QWebEngineView>
#include <algorithm>
#include <array>

namespace ventorel {

namespace {

constexpr QRect ClientArea(265, 180, 896, 466);
constexpr int GridHeight = 218;

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

MainWindow::MainWindow(std::string programDirectory, QWidget* parent)
    : QWidget(parent),
      fileCaptionLabel(new QLabel(QStringLiteral("Fichier"), this)),
      historyPathLabel(new QLabel(QStringLiteral("Label1"), this)),
      saveCsvButton(new QPushButton(QStringLiteral("Sauvegarde fichier csv sur le disque dur "), this)),
      directSendButton(new QPushButton(QStringLiteral("Envoi direct fichier _donnees.csv vers Serveur"), this)),
      browserPane(new QWebEngineView(this)),
      observationGrid(new QTableView(this)),
      uploadTimer(new QTimer(this)),
      tickErrorBox_(this),
      programDirectory_(std::move(programDirectory)),
      separators_(SeparatorsOf(QLocale::system()))
{
    placeControls();
    observationGrid->setModel(&observations_);
    SetUpObservationGrid(*observationGrid);
    SetUpBrowserPane(*browserPane);

    connect(uploadTimer, &QTimer::timeout, this, &MainWindow::onUploadTick);
    connect(saveCsvButton, &QPushButton::clicked, this, &MainWindow::onSaveCsvClicked);
    connect(directSendButton, &QPushButton::clicked, this, &MainWindow::onDirectSendClicked);
    uploadTimer->start(StartingUploadInterval);

    RunShowingErrors(this, [this] { readSettings(); });
}

void MainWindow::placeControls()
{
    setWindowTitle(QStringLiteral("Form1"));
    setGeometry(ClientArea);
    // The station's font is not on Linux: prefer faces of about its width.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                QStringLiteral("DejaVu Sans Condensed")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    QPalette buttonFace = palette();
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    fileCaptionLabel->setGeometry(120, 136, 31, 13);
    fileCaptionLabel->adjustSize();  // labels are sized to their text, in whatever font stands in
    historyPathLabel->setGeometry(160, 136, 32, 13);
    historyPathLabel->setTextFormat(Qt::PlainText);  // an "&" in a path is part of the path
    saveCsvButton->setGeometry(136, 40, 233, 25);
    directSendButton->setGeometry(128, 80, 241, 25);
    for (QPushButton* button : {saveCsvButton, directSendButton})
        button->setAutoDefault(true);  // Enter presses a focused button, as Space does
    browserPane->setGeometry(432, 8, 401, 233);
    dockGridToBottom();

}

bool MainWindow::focusNextPrevChild(bool next)
{
    // A fixed order rather than the focus chain: the engine adds a widget of
    // its own to the chain when the pane first shows a page.
    const std::array<QWidget*, 4> tabOrder{browserPane, observationGrid, saveCsvButton, directSendButton};
    QWidget* const focused = QApplication::focusWidget();
    const auto current = std::ranges::find_if(
        tabOrder, [focused](QWidget* control) { return control == focused || control->isAncestorOf(focused); });
    if (current == tabOrder.end())
        return QWidget::focusNextPrevChild(next);
    const auto at = static_cast<std::size_t>(current - tabOrder.begin());
    const std::size_t step = next ? 1 : tabOrder.size() - 1;
    tabOrder[(at + step) % tabOrder.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MainWindow::readSettings()
{
    settings_ = ReadStationSettings(programDirectory_);
    historyPathLabel->setText(QFile::decodeName(QByteArray::fromStdString(settings_.historyPath)));
    historyPathLabel->adjustSize();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dockGridToBottom();
}

void MainWindow::dockGridToBottom()
{
    // The grid keeps its height and follows the window's width.
    observationGrid->setGeometry(0, height() - GridHeight, width(), GridHeight);
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        separators_ = SeparatorsOf(QLocale::system());
    QWidget::changeEvent(event);
}

void MainWindow::onUploadTick()
{
    try {
        observations_.reload(settings_.historyPath, separators_);
        SendLatestReading(*browserPane, observations_.table(), settings_, separators_.decimal);
        SetIntervalKeepingPeriod(*uploadTimer, RunningUploadInterval);
        tickErrorBox_.close();
    } catch (const std::exception& error) {
        tickErrorBox_.show(error.what());
    }
}

QString MainWindow::askSaveFileName()
{
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(QStringLiteral("*.csv"));
    dialog.selectFile(QStringLiteral("_donnees.csv"));
    // As on the station's platform: an existing file is replaced without a question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().front();
}

void MainWindow::onSaveCsvClicked()
{
    const QString chosen = askSaveFileName();
    if (chosen.isEmpty())
        return;
    RunShowingErrors(this, [&] {
        // As on the station's platform, the save dialog leaves the current
        // directory at the chosen folder; the direct send writes there.
        QDir::setCurrent(QFileInfo(chosen).absolutePath());
        SaveGridAsCsv(observations_.table(), LocalPath(chosen), 0);
    });
}

void MainWindow::onDirectSendClicked()
{
    RunShowingErrors(this, [this] { SendImportRequest(*browserPane, observations_.table(), settings_); });
}

}  // namespace ventorel
