#pragma once

#include <QFileDialog>
#include <QObject>
#include <QTimer>
#include <functional>

namespace ventorel::test {

// Plays the user in front of the next file dialog that opens: hands it to
// `answer` once it shows, which reads it and accepts or rejects it.
class FileDialogUser : public QObject {
public:
    using Answer = std::function<void(QFileDialog&)>;
    explicit FileDialogUser(Answer answer);

    // Types `path` as the file name and confirms.
    static Answer Choose(const QString& path);
    // Opens the folder `path` in a dialog that chooses folders, and confirms
    // it: what typing a folder's name leaves to the dialog's own timing.
    static Answer ChooseFolder(const QString& path);
    static Answer Cancel();
    // What the dialog's save button does.
    static void Confirm(QFileDialog& dialog);

    bool answered() const { return answered_; }

private:
    void look();

    Answer answer_;
    QTimer poll_;
    bool answered_ = false;
};

}  // namespace ventorel::test
