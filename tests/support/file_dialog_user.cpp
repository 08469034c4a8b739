/*
 * Polls every 10 ms for a visible modal file dialog and hands the first one found to the stored
 * answer, once. The static functions build the usual answers; those that choose something end in
 * Confirm(). An event loop must be running for the timer to tick, such as the dialog's own.
 */
#include "file_dialog_user.h"

#include <QApplication>

namespace ventorel::test {

FileDialogUser::FileDialogUser(Answer answer) : answer_(std::move(answer))
{
    connect(&poll_, &QTimer::timeout, this, &FileDialogUser::look);
    poll_.start(10);
}

void FileDialogUser::Confirm(QFileDialog& dialog)
{
    // QFileDialog hides accept(), which checks the name as the dialog's own button does.
    static_cast<QDialog&>(dialog).accept();
}

FileDialogUser::Answer FileDialogUser::Choose(const QString& path)
{
    // The path is captured by copy, as the answer runs later, when the caller's string may be
    // gone.
    return [path](QFileDialog& dialog) {
        dialog.selectFile(path);
        Confirm(dialog);
    };
}

FileDialogUser::Answer FileDialogUser::ChooseFolder(const QString& path)
{
    return [path](QFileDialog& dialog) {
        dialog.setDirectory(path);
        Confirm(dialog);
    };
}

FileDialogUser::Answer FileDialogUser::Cancel()
{
    return [](QFileDialog& dialog) { dialog.reject(); };
}

void FileDialogUser::look()
{
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible())
        return;
    // Stopped before answering: accepting may run an event loop of its own, and another tick would
    // answer the dialog twice.
    poll_.stop();
    answered_ = true;
    answer_(*dialog);
}

}  // namespace ventorel::test
