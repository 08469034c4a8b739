#include "error_box_watcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace ventorel::test {

ErrorBoxWatcher::ErrorBoxWatcher(int answerAfterMs) : answerAfterMs_(answerAfterMs)
{
    connect(&poll_, &QTimer::timeout, this, &ErrorBoxWatcher::look);
    poll_.start(10);
}

namespace {

std::vector<QMessageBox*> OpenBoxes()
{
    std::vector<QMessageBox*> boxes;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

}  // namespace

int ErrorBoxWatcher::openNow() { return static_cast<int>(OpenBoxes().size()); }

void ErrorBoxWatcher::look()
{
    const std::vector<QMessageBox*> open = OpenBoxes();
    for (QMessageBox* box : open) {
        if (box->property("seen").toBool())
            continue;
        box->setProperty("seen", true);
        texts.push_back(box->text());
        titles.push_back(box->windowTitle());
        if (answerAfterMs_ == NobodyThere)
            continue;
        QTimer::singleShot(answerAfterMs_, box, [box = QPointer(box)] {
            if (!box)
                return;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->done(QMessageBox::No);
        });
    }
    mostOpenAtOnce = std::max(mostOpenAtOnce, static_cast<int>(open.size()));
}

}  // namespace ventorel::test
