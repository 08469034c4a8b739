#include "main_window.h"

#include "error_box.h"
#include "observation_grid.h"
#include "upload/csv_export.h"
#include "upload/form_encoding.h"
#include "upload/post_form.h"
#include "upload/reading_message.h"
#include "upload_timer.h"
#include "web_browser.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>

namespace ventorel {

namespace {

constexpr QRect ClientArea(265, 180, 896, 466);
constexpr int GridHeight = 218;

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TForm1::TForm1(std::string programDirectory, QWidget* parent)
    : QWidget(parent),
      Label2(new QLabel(QStringLiteral("Fichier"), this)),
      Label1(new QLabel(QStringLiteral("Label1"), this)),
      Button1(new QPushButton(QStringLiteral("Sauvegarde fichier csv sur le disque dur "), this)),
      Button2(new QPushButton(QStringLiteral("Envoi direct fichier _donnees.csv vers Serveur"), this)),
      WebBrowser1(new TWebBrowser(this)),
      StringGrid1(new QTableView(this)),
      Timer1(new QTimer(this)),
      askSaveFileName([this] { return askSaveFileNameInDialog(); }),
      programDirectory_(std::move(programDirectory)),
      separators_(SeparatorsOf(QLocale::system()))
{
    placeControls();
    StringGrid1->setModel(&observations_);
    SetUpObservationGrid(*StringGrid1);

    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    Timer1->start(StartingUploadInterval);

    RunShowingErrors(this, [this] { FormCreate(); });
}

void TForm1::placeControls()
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

    Label2->setGeometry(120, 136, 31, 13);
    Label2->adjustSize();  // labels are sized to their text, in whatever font stands in
    Label1->setGeometry(160, 136, 32, 13);
    Label1->setTextFormat(Qt::PlainText);  // an "&" in a path is part of the path
    Button1->setGeometry(136, 40, 233, 25);
    Button2->setGeometry(128, 80, 241, 25);
    WebBrowser1->setGeometry(432, 8, 401, 233);
    dockGridToBottom();

    setTabOrder(WebBrowser1, StringGrid1);
    setTabOrder(StringGrid1, Button1);
    setTabOrder(Button1, Button2);
}

void TForm1::FormCreate()
{
    settings_ = ReadStationSettings(programDirectory_);
    Label1->setText(QFile::decodeName(QByteArray::fromStdString(settings_.HistoryPath)));
    Label1->adjustSize();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    dockGridToBottom();
}

void TForm1::dockGridToBottom()
{
    // The grid keeps its height and follows the window's width.
    StringGrid1->setGeometry(0, height() - GridHeight, width(), GridHeight);
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        separators_ = SeparatorsOf(QLocale::system());
    QWidget::changeEvent(event);
}

void TForm1::Timer1Timer()
{
    if (tickRunning_)
        return;  // the error box of the running tick is still open
    const QScopedValueRollback running(tickRunning_, true);
    RunShowingErrors(this, [this] {
        LoadHistory();
        SendLatestReading();
        SetIntervalKeepingPeriod(*Timer1, RunningUploadInterval);
    });
}

void TForm1::LoadHistory() { observations_.reload(settings_.HistoryPath, separators_); }

void TForm1::SendLatestReading()
{
    PostForm(*WebBrowser1, settings_.ServerAddress + "/import/index.php",
             BuildReadingMessage(observations_.table(), separators_.decimal));
}

QString TForm1::askSaveFileNameInDialog()
{
    return QFileDialog::getSaveFileName(this, QString(), QStringLiteral("_donnees.csv"),
                                        QStringLiteral("*.csv"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void TForm1::Button1Click()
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

void TForm1::Button2Click()
{
    RunShowingErrors(this, [this] { SendImportRequest(); });
}

void TForm1::SendImportRequest()
{
    SaveGridAsCsv(observations_.table(), "_donnes.csv", 1);
    PostForm(*WebBrowser1, settings_.ServerAddress + "/import/import.php",
             "code=" + FormEncode(settings_.ImportCode));
}

}  // namespace ventorel
