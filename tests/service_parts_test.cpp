// The service's own small parts: its name for a later copy, and its start
// line.
#include "service/service_name.h"
#include "service/service_texts.h"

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

}  // namespace
}  // namespace ventorel
