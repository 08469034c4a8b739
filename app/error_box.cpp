#include "app/error_box.h"

#include "base/error_box_text.h"
#include "base/windows1252.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace ventorel {

void ShowErrorBox(QWidget* parent, std::string_view message)
{
    QMessageBox box(QMessageBox::Critical, ErrorBoxTitle(QCoreApplication::applicationFilePath()),
                    FromWindows1252(ErrorBoxText(message)), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace ventorel
