#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <string_view>

class QMessageBox;

namespace ventorel {

// The application's error display for what a user asked for: a box with
// the stop icon, the message and one OK button, titled after the executable,
// that disables the program's windows while it is open and returns once the
// user confirms; where there is no screen, a line on standard error.
// `message` is Windows-1252.
void ShowErrorBox(QWidget* parent, std::string_view message);

// Why the program cannot start, or goes no further: on standard error, and
// in a box where there is a screen.
void ReportStartFailure(const QString& why);

// The error display of the upload ticks, which nobody may be there to
// confirm: the box does not wait, so the ticks go on behind it, and the first
// tick that succeeds closes it. It holds `parent` while it is open, but
// never takes the keyboard from another program. While any error box is
// open, a failing tick shows nothing more, so boxes never pile up; where
// there is no screen, nothing: the journal says when readings stop.
class TickErrorBox {
public:
    explicit TickErrorBox(QWidget* parent) : parent_(parent) {}
    TickErrorBox(const TickErrorBox&) = delete;
    TickErrorBox& operator=(const TickErrorBox&) = delete;
    ~TickErrorBox();

    void show(std::string_view message);
    void close();

private:
    QWidget* parent_;
    QPointer<QMessageBox> box_;
};

}  // namespace ventorel
