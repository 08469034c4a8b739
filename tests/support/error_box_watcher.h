#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <vector>

namespace ventorel::test {

// Plays the user in front of the error boxes: notes each box that opens and
// answers OK (or "No" to a question) after `answerAfterMs`, or never with
// NobodyThere, and counts how many were open at once.
class ErrorBoxWatcher : public QObject {
public:
    static constexpr int NobodyThere = -1;

    explicit ErrorBoxWatcher(int answerAfterMs);

    // Boxes shown now.
    static int openNow();

    std::vector<QString> texts;
    std::vector<QString> titles;
    int mostOpenAtOnce = 0;

private:
    void look();

    int answerAfterMs_;
    QTimer poll_;
};

}  // namespace ventorel::test
