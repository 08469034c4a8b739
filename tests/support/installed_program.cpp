/*
 * Sets up a runnable copy of the program with its settings and history in a temporary folder,
 * starts it as a separate process, and drives its windows from outside with xdotool. Each start()
 * of one object shares the same folder and, by default, the same state folder, so a later copy
 * finds what an earlier one left.
 */
#include "installed_program.h"

#include "tools/history_generator.h"
#include "tools/history_writer.h"

#include <filesystem>

namespace ventorel::test {

InstalledProgram::InstalledProgram(const std::string& serverAddress, std::size_t records)
{
    std::filesystem::copy_file(VENTOREL_PROGRAM, folder_.file("ventorel"));
    WriteHistoryFile(folder_.file("history.dat"), RealisticHistory(records));
    // The history's name is relative; start() makes this folder the working directory.
    WriteFileBytes(folder_.file("ventorel.ini"), "[serveur]\nadresse=" + serverAddress + "\nfichier=history.dat\n");
}

std::unique_ptr<QProcess> InstalledProgram::start(const QProcessEnvironment& environment,
                                                  const std::vector<std::string>& launcher) const
{
    QStringList command;
    for (const std::string& word : launcher)
        command.append(QString::fromStdString(word));
    command.append(QString::fromStdString(folder_.file("ventorel")));
    auto program = std::make_unique<QProcess>();
    QProcessEnvironment withState = environment;
    if (!withState.contains(QStringLiteral("XDG_STATE_HOME")))
        withState.insert(QStringLiteral("XDG_STATE_HOME"), QString::fromStdString(state_.path()));
    program->setProcessEnvironment(withState);
    program->setWorkingDirectory(QString::fromStdString(folder_.path()));
    // The list is passed by reference, so start() sees it with the first word already taken. A
    // launcher {"a", "b"} runs "a" with "b" and the program's path as arguments.
    program->start(command.takeFirst(), command);
    program->waitForStarted();
    return program;
}

void Kill(QProcess& program)
{
    program.kill();
    program.waitForFinished(10000);
}

namespace {

// Gives an empty string if xdotool is missing or prints nothing within 10 s.
QString Xdotool(const QStringList& arguments)
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

}  // namespace

QString FocusedWindowName() { return Xdotool({QStringLiteral("getwindowfocus"), QStringLiteral("getwindowname")}); }

void PressReturnIn(const QString& windowName)
{
    // xdotool reads the name as a regular expression; "^" and "$" keep longer titles from
    // matching. The search waits for the window, but no longer than the 10 s of Xdotool().
    Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
             QStringLiteral("--name"), u'^' + windowName + u'$', QStringLiteral("windowfocus"),
             QStringLiteral("--sync"), QStringLiteral("key"), QStringLiteral("Return")});
    // Released whatever happened to the window meanwhile: a key left held
    // on the display would answer every later test's box.
    Xdotool({QStringLiteral("keyup"), QStringLiteral("Return")});
}

}  // namespace ventorel::test
