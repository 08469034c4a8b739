#include "app/error_box.h"

#include "app/error_box_text.h"
#include "app/own_standard_error.h"
#include "app/screen.h"
#include "base/windows1252.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QWindow>

namespace ventorel {

namespace {

int openErrorBoxes = 0;

// Counted as open while it is shown, whether or not it waits for OK.
class ErrorBox : public QMessageBox {
public:
    ErrorBox(QWidget* parent, std::string_view message)
        : QMessageBox(QMessageBox::Critical, ErrorBoxTitle(QCoreApplication::applicationFilePath()),
                      FromWindows1252(ErrorBoxText(message)), QMessageBox::Ok, parent)
    {
        setTextFormat(Qt::PlainText);
        setWindowModality(Qt::ApplicationModal);
    }

    ~ErrorBox() override { setOpen(false); }

    void setVisible(bool visible) override
    {
        QMessageBox::setVisible(visible);
        setOpen(visible);
    }

private:
    void setOpen(bool open)
    {
        if (open != open_)
            openErrorBoxes += open ? 1 : -1;
        open_ = open;
    }

    bool open_ = false;
};

}  // namespace

void ShowErrorBox(QWidget* parent, std::string_view message)
{
    if (!HasScreen()) {
        Say(OwnStandardError(), LinePriority::Error, FromWindows1252(ErrorBoxText(message)));
        return;
    }
    ErrorBox box(parent, message);
    box.exec();
}

void ReportStartFailure(const QString& why)
{
    Say(OwnStandardError(), LinePriority::Error, why);
    if (HasScreen())
        QMessageBox::critical(nullptr, QStringLiteral("ventorel"), why);
}

void TickErrorBox::show(std::string_view message)
{
    // With no screen, the journal's line is what the owner reads.
    if (openErrorBoxes > 0 || !HasScreen())
        return;
    // Nobody asked for it: the keyboard stays with whatever program the
    // person is using. Qt gives a modal window the keyboard as it shows it,
    // so this box is a window of its own, shown without activating, and the
    // relay's window is held by hand until it closes.
    box_ = new ErrorBox(nullptr, message);
    box_->setWindowModality(Qt::NonModal);
    box_->setAttribute(Qt::WA_DeleteOnClose);
    box_->setAttribute(Qt::WA_ShowWithoutActivating);
    box_->winId();
    box_->windowHandle()->setTransientParent(parent_->window()->windowHandle());
    parent_->setEnabled(false);
    QObject::connect(box_, &QObject::destroyed, parent_, [parent = parent_] { parent->setEnabled(true); });
    box_->show();
}

TickErrorBox::~TickErrorBox()
{
    if (!box_)
        return;
    QObject::disconnect(box_, nullptr, parent_, nullptr);  // the window is going too
    delete box_;
}

void TickErrorBox::close()
{
    if (box_)
        box_->close();
}

}  // namespace ventorel
