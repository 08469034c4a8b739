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

void ErrorBoxWatcher::look()
{
    int open = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible())
            continue;
        ++open;
        if (box->property("seen").toBool())
            continue;
        box->setProperty("seen", true);
        texts.push_back(box->text());
        titles.push_back(box->windowTitle());
        QTimer::singleShot(answerAfterMs_, box, [box = QPointer(box)] {
            if (!box)
                return;
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->done(QMessageBox::No);
        });
    }
    mostOpenAtOnce = std::max(mostOpenAtOnce, open);
}

}  // namespace ventorel::test
