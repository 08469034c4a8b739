#include "base/profile_file.h"
#include "station/station_settings.h"
#include "support/failing_disk.h"
#include "support/test_files.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>

namespace ventorel {
namespace {

struct ProfileCase {
    const char* name;
    std::string text;
    std::string expected;  // value of [serveur] adresse, default "none"
};

TEST(ProfileFile, FollowsTheIniRules)
{
    const ProfileCase cases[] = {
        {"plain", "[serveur]\nadresse=http://a\n", "http://a"},
        {"names in any case", "[SERVEUR]\nAdresse=http://a\n", "http://a"},
        {"white space trimmed", "  [ serveur ]  \r\n  adresse  =  http://a b  \r\n", "http://a b"},
        {"CR LF lines", "[serveur]\r\nadresse=x\r\nfichier=y\r\n", "x"},
        {"no final newline", "[serveur]\nadresse=x", "x"},
        {"comment skipped", "[serveur]\n;adresse=hidden\nadresse=x\n", "x"},
        {"first occurrence wins", "[serveur]\nadresse=first\nadresse=second\n", "first"},
        {"first matching section only", "[serveur]\nfichier=y\n[autre]\n[serveur]\nadresse=x\n", "none"},
        {"other section ignored", "[autre]\nadresse=x\n[serveur]\n", "none"},
        {"key before any section", "adresse=x\n[serveur]\n", "none"},
        {"empty value is not the default", "[serveur]\nadresse=\n", ""},
        {"missing key gives the default", "[serveur]\nfichier=y\n", "none"},
        {"bytes kept as they are", "[serveur]\nadresse=caf\xE9=1\n", "caf\xE9=1"},
        {"empty file", "", "none"},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ProfileFile(c.text).value("serveur", "adresse", "none"), c.expected);
    }
}

TEST(ProfileFile, CutsValuesAt2047Bytes)
{
    const std::string value(5000, 'v');
    const auto file = ProfileFile("[serveur]\nadresse=" + value + "\n");
    EXPECT_EQ(file.value("serveur", "adresse", ""), value.substr(0, 2047));
}

class StationSettingsTest : public testing::Test {
protected:
    StationSettings readWith(const std::string& ini)
    {
        test::WriteFileBytes(folder.file("ventorel.ini"), ini);
        return ReadStationSettings(folder.path() + "/");
    }
    test::TempFolder folder;
};

TEST_F(StationSettingsTest, WithoutAFileUsesTheDefaults)
{
    const StationSettings settings = ReadStationSettings(folder.path() + "/");
    EXPECT_EQ(settings.serverAddress, "");
    EXPECT_EQ(settings.historyPath, folder.path() + "/history.dat");
    EXPECT_EQ(settings.importCode, "");
    EXPECT_EQ(settings.trustedCertificate, "");
}

TEST_F(StationSettingsTest, ReadsTheKeysOfTheServeurAndSurveillanceSections)
{
    const StationSettings settings = readWith(
        "[serveur]\r\nadresse=http://127.0.0.1:8080\r\nfichier=station.dat\r\ncodeimport=s\xE9same & co\r\n"
        "Certificat=9A:18:69\r\ncontrole=http://not-here\r\n[Surveillance]\r\ncontrole=https://hc-ping.com/0a1b\r\n"
        "alerte=mailtos://marie:s\xE9same@example.org ntfys://ntfy.sh/ma-station\r\n");
    EXPECT_EQ(settings.serverAddress, "http://127.0.0.1:8080");
    EXPECT_EQ(settings.historyPath, folder.path() + "/station.dat");
    EXPECT_EQ(settings.importCode, "s\xE9same & co");
    EXPECT_EQ(settings.trustedCertificate, "9A:18:69");
    EXPECT_EQ(settings.healthCheck, "https://hc-ping.com/0a1b");
    EXPECT_EQ(settings.alertTargets, "mailtos://marie:s\xE9same@example.org ntfys://ntfy.sh/ma-station");
}

TEST_F(StationSettingsTest, EachKeyChangedAloneIsNamedAlone)
{
    const std::string before = "[serveur]\nadresse=a\nfichier=f\ncodeimport=c\ncertificat=e\n[surveillance]\n"
                               "controle=k\nalerte=l\n";
    const StationSettings read = readWith(before);
    for (const char* key : {"adresse", "fichier", "codeimport", "certificat", "controle", "alerte"}) {
        SCOPED_TRACE(key);
        std::string edited = before;
        const std::size_t value = edited.find(std::string("\n") + key + "=") + std::strlen(key) + 2;
        edited.insert(value, "x");
        EXPECT_EQ(ChangedKeys(read, readWith(edited)), std::vector<std::string>{key});
    }
    EXPECT_EQ(ChangedKeys(read, readWith(before)), std::vector<std::string>{});
}

TEST_F(StationSettingsTest, HistoryPathIsTheValueAppendedToTheProgramFolder)
{
    EXPECT_EQ(readWith("[serveur]\nfichier=data\\history.dat\n").historyPath, folder.path() + "/data/history.dat");
    EXPECT_EQ(readWith("[serveur]\nfichier=\\history.dat\n").historyPath, folder.path() + "//history.dat");
    EXPECT_EQ(readWith("[serveur]\nfichier=\n").historyPath, folder.path() + "/");
}

TEST_F(StationSettingsTest, ASettingsFileThatCannotBeReadGivesTheDefaultsAndSaysWhy)
{
    const std::string ini = folder.file("ventorel.ini");
    const auto read = [&] { return ReadStationSettings(folder.path() + "/"); };
    EXPECT_EQ(read().readError, "") << "a missing file is no error";

    ASSERT_EQ(::mkfifo(ini.c_str(), 0600), 0);  // would block a plain open
    EXPECT_EQ(read().readError, "Acc\xE8s au fichier refus\xE9");
    EXPECT_EQ(read().historyPath, folder.path() + "/history.dat");
    std::filesystem::remove(ini);
    std::filesystem::create_directory(ini);
    EXPECT_EQ(read().readError, "Acc\xE8s au fichier refus\xE9");
    std::filesystem::remove(ini);

    test::WriteFileBytes(ini, "[serveur]\nadresse=http://a\n");
    {
        const test::FailingReads failing(ini, 0, EIO);
        const StationSettings settings = read();
        EXPECT_EQ(settings.readError, "Erreur E/S 1117");
        EXPECT_EQ(settings.serverAddress, "");
    }
    EXPECT_EQ(read().readError, "");
    EXPECT_EQ(read().serverAddress, "http://a");
}

TEST_F(StationSettingsTest, GarbageAndHugeFilesGiveValuesOrDefaultsWithoutFailing)
{
    std::mt19937 random(7);
    std::string garbage(100000, '\0');
    for (char& byte : garbage)
        byte = static_cast<char>(random());
    const StationSettings fromGarbage = readWith(garbage);
    EXPECT_LE(fromGarbage.serverAddress.size(), 2047u);
    EXPECT_TRUE(fromGarbage.historyPath.starts_with(folder.path() + "/"));

    const std::string padding(1 << 20, ';');
    EXPECT_EQ(readWith("[serveur]\nadresse=http://a\n" + padding + "\ncodeimport=late\n").serverAddress, "http://a");
    EXPECT_EQ(readWith("[serveur]\nadresse=http://a\n" + padding + "\ncodeimport=late\n").importCode, "")
        << "what lies past the first MiB is not read";
    EXPECT_EQ(readWith("[serveur]\r\nfichier=h.dat").historyPath, folder.path() + "/h.dat");
}

}  // namespace
}  // namespace ventorel
