// The service's own small parts: its command line, its name for a later
// copy, and its start line.
#include "service/command_line.h"
#include "service/service_name.h"
#include "service/service_texts.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace ventorel {
namespace {

TEST(ServiceCommand, TakesAFolderOrHelpAndRefusesTheRest)
{
    const std::string own = "/usr/bin/";
    const std::string current = QDir::currentPath().toStdString();
    const struct {
        QStringList arguments;
        std::optional<ServiceCommand> command;
    } cases[] = {
        {{}, ServiceCommand{false, own}},
        {{u"/home/marie/station"_qs}, ServiceCommand{false, "/home/marie/station/"}},
        {{u"station m\u00E9t\u00E9o"_qs}, ServiceCommand{false, current + "/station m\xC3\xA9t\xC3\xA9o/"}},
        {{u"--help"_qs}, ServiceCommand{true, {}}},
        {{u"-h"_qs}, ServiceCommand{true, {}}},
        {{u"--verbose"_qs}, std::nullopt},
        {{u"-"_qs}, std::nullopt},
        {{u""_qs}, std::nullopt},
        {{u"un"_qs, u"deux"_qs}, std::nullopt},
        {{u"--help"_qs, u"dossier"_qs}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const std::optional<ServiceCommand> read = ReadServiceCommand(c.arguments, own);
        ASSERT_EQ(read.has_value(), c.command.has_value());
        if (read) {
            EXPECT_EQ(read->help, c.command->help);
            EXPECT_EQ(read->stationFolder, c.command->stationFolder);
        }
    }
}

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

}  // namespace
}  // namespace ventorel
