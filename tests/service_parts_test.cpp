// The service's own small parts: its name for a later copy, its start
// line, and the command it gives for a moved station.
#include "service/service_name.h"
#include "service/service_texts.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace ventorel {
namespace {

TEST(ServiceName, IsItsUnitOnlyWhenSystemdStartedIt)
{
    const QByteArray underSystemd = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/"
                                    "ventorel-service@home-marie-station.service\n";
    const struct {
        QByteArray cgroups;
        bool startedBySystemd;
        QString name;
    } cases[] = {
        {underSystemd, true, u"ventorel-service@home-marie-station.service"_qs},
        {underSystemd, false, u"processus 1234"_qs},  // run by hand in a unit's group: the shell's, say
        {"0::/user.slice/user-1000.slice/session-3.scope\n", true, u"processus 1234"_qs},
        {"", true, u"processus 1234"_qs},
        {"12:pids:/user.slice\n1:name=systemd:/system.slice/ventorel.service\n0::/system.slice/ventorel.service\n",
         true, u"ventorel.service"_qs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cgroups.toStdString());
        EXPECT_EQ(ServiceName(c.cgroups, c.startedBySystemd, 1234), c.name);
    }
}

TEST(ServiceStartLine, SaysWhatIsSentAndFromWhere)
{
    StationSettings settings;
    EXPECT_TRUE(
        StartLine("/home/marie/station/", settings).startsWith(u"dossier /home/marie/station/, serveur aucun, "_qs))
        << StartLine("/home/marie/station/", settings).toStdString();
    settings.serverAddress = "https://m\xE9t\xE9o.example.org";
    EXPECT_TRUE(StartLine("/home/marie/station/", settings)
                    .startsWith(u"dossier /home/marie/station/, serveur https://m\u00E9t\u00E9o.example.org, "_qs));
}

TEST(ServiceMovedLine, GivesACommandThatWorksWhenPasted)
{
    const QString folders[] = {
        u"/home/marie/station"_qs, u"/home/marie/m\u00E9t\u00E9o jardin"_qs,
        u"/home/marie/l'abri"_qs,  u"/home/marie/$HOME `id` \\ \"x\""_qs,
        u"/home/marie/-n"_qs,
    };
    for (const QString& folder : folders) {
        const QString line = MovedLine(folder);
        const QString command = line.mid(line.indexOf(u"ventorel-service-enable "_qs));
        ASSERT_TRUE(command.startsWith(u"ventorel-service-enable "_qs)) << line.toStdString();
        // What the pasted command's one argument is, as a shell reads it.
        QProcess shell;
        shell.start(u"sh"_qs, {u"-c"_qs, u"set -- "_qs + command.mid(24) + u"; printf '%s|%d' \"$1\" $#"_qs});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), folder + u"|1"_qs) << command.toStdString();
    }
    EXPECT_TRUE(MovedLine(u"/home/marie/station/"_qs).endsWith(u"ventorel-service-enable /home/marie/station"_qs));
}

}  // namespace
}  // namespace ventorel
