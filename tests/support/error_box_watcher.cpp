/*
 * Looks every 10 ms for visible message boxes among the application's top-level widgets, notes the
 * new ones and schedules their answers. Everything hangs on the timer, so an event loop must be
 * running; the one a modal box runs for itself will do. lookAgain() relies on the count of looks
 * to know that a fresh one has been made.
 */
#include "error_box_watcher.h"

#include "wait_for.h"

#include <QAbstractButton>
#include <QApplication>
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
        // A closed box may still exist as a hidden widget, so visibility decides.
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            boxes.push_back(box);
    }
    return boxes;
}

}  // namespace

int ErrorBoxWatcher::openNow() { return static_cast<int>(OpenBoxes().size()); }

bool ErrorBoxWatcher::lookAgain()
{
    // Two looks: the first may have begun before the call.
    const int looked = looks_;
    return WaitFor([&] { return looks_ >= looked + 2; }, 10000);
}

void ErrorBoxWatcher::look()
{
    ++looks_;
    const std::vector<QMessageBox*> open = OpenBoxes();
    for (QMessageBox* box : open) {
        if (box->property("seen").toBool())
            continue;
        // The mark lives on the box itself, so a later box at the same address still counts as
        // new.
        box->setProperty("seen", true);
        texts.push_back(box->text());
        titles.push_back(box->windowTitle());
        icons.push_back(box->icon());
        buttons.push_back(box->standardButtons());
        if (answerAfterMs_ == NobodyThere)
            continue;
        // With the box as context, the timer's call is dropped if the box is destroyed first.
        QTimer::singleShot(answerAfterMs_, box, [box = QPointer(box)] {
            if (!box)
                return;
            // A question without an OK button gives null here and is closed with No as its result.
            if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                ok->click();
            else
                box->done(QMessageBox::No);
        });
    }
    // Counts boxes already seen too: one still waiting for its answer when a second opens makes 2.
    mostOpenAtOnce = std::max(mostOpenAtOnce, static_cast<int>(open.size()));
}

}  // namespace ventorel::test
