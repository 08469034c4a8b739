// How both programs read their command line: `PROGRAM [DOSSIER | --help | --version]`.
#include "relay/station_command.h"

#include <QDir>
#include <gtest/gtest.h>
#include <optional>

namespace ventorel {
namespace {

// Walks a table of command lines, checking first whether each is accepted and then what was read
// from it.
TEST(StationCommand, TakesAFolderHelpOrTheVersionAndRefusesTheRest)
{
    using Asks = StationCommand::Asks;
    // The relative folder is expected to come back absolute, so its row is built from the
    // directory the test runs in.
    const std::string current = QDir::currentPath().toStdString();
    // nullopt stands for a refused line, which differs from the default StationCommand of the
    // first row, an accepted one.
    const struct {
        QStringList arguments;
        std::optional<StationCommand> command;
    } cases[] = {
        {{}, StationCommand{}},  // none named: each program decides
        {{u"/home/marie/station"_qs}, StationCommand{Asks::Relay, "/home/marie/station/"}},
        {{u"station m\u00E9t\u00E9o"_qs}, StationCommand{Asks::Relay, current + "/station m\xC3\xA9t\xC3\xA9o/"}},
        {{u"--help"_qs}, StationCommand{Asks::Help, {}}},
        {{u"-h"_qs}, StationCommand{Asks::Help, {}}},
        {{u"--version"_qs}, StationCommand{Asks::Version, {}}},
        {{u"--version"_qs, u"dossier"_qs}, std::nullopt},
        {{u"--verbose"_qs}, std::nullopt},
        {{u"-"_qs}, std::nullopt},
        {{u""_qs}, std::nullopt},
        {{u"un"_qs, u"deux"_qs}, std::nullopt},
        {{u"--help"_qs, u"dossier"_qs}, std::nullopt},
    };
    for (const auto& c : cases) {
        // The rows with no argument and with one empty argument both join to an empty trace.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const std::optional<StationCommand> read = ReadStationCommand(c.arguments);
        // Fatal on purpose: c.command is dereferenced below whenever `read` holds a value.
        ASSERT_EQ(read.has_value(), c.command.has_value());
        if (read) {
            EXPECT_EQ(read->asks, c.command->asks);
            EXPECT_EQ(read->stationFolder, c.command->stationFolder);
        }
    }
}

}  // namespace
}  // namespace ventorel
