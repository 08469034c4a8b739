#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

namespace ventorel::test {

// Plays the user in front of the error boxes: notes each box that opens (its
// text, title, icon and buttons) and answers OK (or "No" to a question) after `answerAfterMs`, or never with
// NobodyThere, and counts how many were open at once.
class ErrorBoxWatcher : public QObject {
public:
    static constexpr int NobodyThere = -1;

    explicit ErrorBoxWatcher(int answerAfterMs);

    // Boxes shown now.
    static int openNow();
    // Returns once the watcher has looked at the screen anew, all that was
    // asked of the event loop before done: what it notes then is all there is.
    // False when the event loop stalled.
    bool lookAgain();

    std::vector<QString> texts;
    std::vector<QString> titles;
    std::vector<QMessageBox::Icon> icons;
    std::vector<QMessageBox::StandardButtons> buttons;
    int mostOpenAtOnce = 0;

private:
    void look();

    int answerAfterMs_;
    int looks_ = 0;
    QTimer poll_;
};

}  // namespace ventorel::test
