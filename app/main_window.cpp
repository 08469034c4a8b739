/*
 * Lays out the relay's window and ties it to the Relay, which holds the observations, the settings
 * and the work itself. Button clicks go out to the relay, and its signals come back as error
 * boxes, a status line and a refreshed history path. Controls sit at fixed pixel positions, except
 * the grid, which is docked again to the bottom edge at each resize. Tab order is kept by hand in
 * focusNextPrevChild.
 */
#include "app/main_window.h"

#include "app/browser_pane.h"
#include "app/error_box.h"
#include "app/observation_grid.h"
#include "relay/reading_status.h"
#include "relay/relay.h"
#include "station/regional_separators.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QWebEngineView>
#include <algorithm>
#include <array>

namespace ventorel {

namespace {

// Left, top, width and height of the window without its frame.
constexpr QRect ClientArea(265, 180, 896, 466);
// At the starting height of 466 the grid's top is 466 - 218 = 248, just under the browser pane,
// which ends at 8 + 233 = 241.
constexpr int GridHeight = 218;
// Readable on the button face, as the station's own warnings were.
constexpr QColor FailureColour(0x9C, 0x00, 0x06);

}  // namespace

// The controls are children of the window, which deletes them. The relay is only pointed to, and
// must stay alive as long as the window can use it.
MainWindow::MainWindow(Relay& relay, QWidget* parent)
    : QWidget(parent),
      fileCaptionLabel_(new QLabel(QStringLiteral("Fichier"), this)),
      historyPathLabel_(new QLabel(QStringLiteral("Label1"), this)),
      readingStatusLabel_(new QLabel(this)),
      saveCsvButton_(new QPushButton(QStringLiteral("Sauvegarde fichier csv sur le disque dur "), this)),
      directSendButton_(new QPushButton(QStringLiteral("Envoi direct fichier _donnees.csv vers Serveur"), this)),
      browserPane_(new QWebEngineView(this)),
      observationGrid_(new QTableView(this)),
      relay_(&relay),
      tickErrorBox_(this)
{
    placeControls();
    observationGrid_->setModel(&relay_->observations());
    SetUpObservationGrid(*observationGrid_);
    SetUpBrowserPane(*browserPane_);
    nameControls();
    connectControls();
    // Replaces the placeholder "Label1" at once, without waiting for the next settingsRead.
    showHistoryPath();
}

void MainWindow::nameControls()
{
    fileCaptionLabel_->setObjectName(QStringLiteral("fileCaptionLabel"));
    historyPathLabel_->setObjectName(QStringLiteral("historyPathLabel"));
    readingStatusLabel_->setObjectName(QStringLiteral("readingStatusLabel"));
    saveCsvButton_->setObjectName(QStringLiteral("saveCsvButton"));
    directSendButton_->setObjectName(QStringLiteral("directSendButton"));
    browserPane_->setObjectName(QStringLiteral("browserPane"));
    observationGrid_->setObjectName(QStringLiteral("observationGrid"));
}

// The window or the relay is the receiver of each connection, so Qt drops the connection when
// either end is destroyed.
void MainWindow::connectControls()
{
    connect(relay_, &Relay::tickSucceeded, this, [this] { tickErrorBox_.close(); });
    // A failed tick shows a box that does not wait, so later ticks can still run and close it. Any
    // other failure opens a box that holds this call until the user confirms.
    connect(relay_, &Relay::failed, this, [this](Relay::Operation operation, const std::string& message) {
        if (operation == Relay::Operation::Tick)
            tickErrorBox_.show(message);
        else
            ShowErrorBox(this, message);
    });
    connect(relay_, &Relay::readingStatusChanged, this, &MainWindow::showReadingStatus);
    connect(relay_, &Relay::settingsRead, this, &MainWindow::showHistoryPath);
    connect(saveCsvButton_, &QPushButton::clicked, this, &MainWindow::saveCsv);
    connect(directSendButton_, &QPushButton::clicked, relay_, &Relay::sendImportRequest);
}

void MainWindow::showReadingStatus(const ReadingStatus& status)
{
    // The current time is taken at the moment of the signal; the text is not recomputed until the
    // next status arrives.
    const QString text = StatusLineText(status, QDateTime::currentDateTime());
    readingStatusLabel_->setText(text);
    readingStatusLabel_->setAccessibleName(text);
    // Starts from the window's own palette each time, so the failure colour goes away with the
    // first good status.
    QPalette colours = palette();
    // A station that stopped writing is a fault the owner must mend, though its old reading arrives.
    if (status.isFailure() || status.silentSince.isValid())
        colours.setColor(QPalette::WindowText, FailureColour);
    readingStatusLabel_->setPalette(colours);
}

// The font and palette are set on the window first because the child controls inherit them, and
// adjustSize below measures text in that font.
void MainWindow::placeControls()
{
    setWindowTitle(QStringLiteral("Form1"));
    setGeometry(ClientArea);
    // The station's font is not on Linux: prefer faces of about its width.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    QPalette buttonFace = palette();
    // The window background takes the button colour; it is the auto-fill below that paints it.
    buttonFace.setColor(QPalette::Window, buttonFace.color(QPalette::Button));
    setPalette(buttonFace);
    setAutoFillBackground(true);

    fileCaptionLabel_->setGeometry(120, 136, 31, 13);
    fileCaptionLabel_->adjustSize();  // labels are sized to their text, in whatever font stands in
    // A provisional size: showHistoryPath fits the label to the path each time it sets one.
    historyPathLabel_->setGeometry(160, 136, 32, 13);
    historyPathLabel_->setTextFormat(Qt::PlainText);  // an "&" in a path is part of the path
    // A fixed box for wrapped text: it ends at x = 424 and y = 240, clear of the pane at 432 and
    // of the grid at 248.
    readingStatusLabel_->setGeometry(8, 160, 416, 80);
    readingStatusLabel_->setTextFormat(Qt::PlainText);
    readingStatusLabel_->setWordWrap(true);
    readingStatusLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    saveCsvButton_->setGeometry(136, 40, 233, 25);
    directSendButton_->setGeometry(128, 80, 241, 25);
    for (QPushButton* button : {saveCsvButton_, directSendButton_})
        button->setAutoDefault(true);  // Enter presses a focused button, as Space does
    browserPane_->setGeometry(432, 8, 401, 233);
    // Gives the grid its place during construction, before any resize event has been delivered.
    dockGridToBottom();
}

bool MainWindow::focusNextPrevChild(bool next)
{
    // A fixed order rather than the focus chain: the engine adds a widget of
    // its own to the chain when the pane first shows a page.
    const std::array<QWidget*, 4> tabOrder{browserPane_, observationGrid_, saveCsvButton_, directSendButton_};
    QWidget* const focused = QApplication::focusWidget();
    // The ancestor test matters for the pane, where the focus may be on a widget inside it rather
    // than on the pane itself.
    const auto current = std::ranges::find_if(
        tabOrder, [focused](QWidget* control) { return control == focused || control->isAncestorOf(focused); });
    // Focus outside the four controls, or nowhere, is left to Qt's own chain.
    if (current == tabOrder.end())
        return QWidget::focusNextPrevChild(next);
    const auto at = static_cast<std::size_t>(current - tabOrder.begin());
    // Going back is a step of 3 modulo 4, which avoids a negative unsigned index: from the pane at
    // 0, (0 + 3) % 4 = 3 is the direct-send button.
    const std::size_t step = next ? 1 : tabOrder.size() - 1;
    tabOrder[(at + step) % tabOrder.size()]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void MainWindow::showHistoryPath()
{
    // The path is held as file-system bytes, so it is decoded as a file name and not assumed to be
    // in some other encoding.
    historyPathLabel_->setText(QFile::decodeName(QByteArray::fromStdString(relay_->settings().historyPath)));
    historyPathLabel_->adjustSize();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dockGridToBottom();
}

void MainWindow::dockGridToBottom()
{
    // The grid keeps its height and follows the window's width.
    observationGrid_->setGeometry(0, height() - GridHeight, width(), GridHeight);
}

void MainWindow::changeEvent(QEvent* event)
{
    // Passes the new decimal and list conventions of the system on to the relay while it runs, so
    // no restart is needed. The base class still gets the event below.
    if (event->type() == QEvent::LocaleChange)
        relay_->setSeparators(SeparatorsOf(QLocale::system()));
    QWidget::changeEvent(event);
}

// Blocks until the dialog closes. Cancelling gives an empty string, which saveCsv takes as "do
// nothing".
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

void MainWindow::saveCsv()
{
    const QString chosen = askSaveFileName();
    if (!chosen.isEmpty())
        relay_->saveCsv(chosen);
}

}  // namespace ventorel
