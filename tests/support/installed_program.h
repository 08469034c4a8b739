#pragma once

#include "test_files.h"

#include <QProcess>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace ventorel::test {

// The program as a user installs it: a copy of the built executable in a
// folder of its own, beside a history file of `records` readings and a
// ventorel.ini that posts to `serverAddress`.
class InstalledProgram {
public:
    InstalledProgram(const std::string& serverAddress, std::size_t records);

    const TempFolder& folder() const { return folder_; }

    // Starts a copy of it, as the desktop's menu would; behind `launcher`
    // (see private_namespace.h) when one is given. What its journal
    // remembers goes to a folder of the test's, unless `environment` names
    // one (XDG_STATE_HOME).
    std::unique_ptr<QProcess> start(const QProcessEnvironment& environment,
                                    const std::vector<std::string>& launcher = {}) const;

private:
    TempFolder folder_, state_;
};

// Stops a started copy for good, as a crash would, and waits for it.
void Kill(QProcess& program);

// The name of the window that has the keyboard focus on the display.
QString FocusedWindowName();

// Waits for a window of that name on the display, of any program, and
// presses Return in it.
void PressReturnIn(const QString& windowName);

}  // namespace ventorel::test
