#include "app/error_box.h"

#include "app/error_box_text.h"
#include "base/windows1252.h"

#include <QCoreApplication>
#include <QMessageBox>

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
    ErrorBox box(parent, message);
    box.exec();
}

void TickErrorBox::show(std::string_view message)
{
    if (openErrorBoxes > 0)
        return;
    box_ = new ErrorBox(parent_, message);
    box_->setAttribute(Qt::WA_DeleteOnClose);
    box_->show();
}

void TickErrorBox::close()
{
    if (box_)
        box_->close();
}

}  // namespace ventorel
