/*
 * Follows a reading from table cells to the request for the server, without a network. Cell text
 * is read back into numbers, the rain figure is rounded to one decimal, and each value is
 * form-encoded into the message body. The message tests go through a real history file and
 * ObservationTable, so they see the cell text that the table makes for the given separators. The
 * last tests turn station settings into a planned request, which is either a request ready to send
 * or the reason why there is none.
 */
#include "station/observation_table.h"
#include "support/records.h"
#include "support/test_files.h"
#include "tools/history_generator.h"
#include "tools/history_writer.h"
#include "upload/cell_numbers.h"
#include "upload/form_encoding.h"
#include "upload/reading_message.h"
#include "upload/server_request.h"

#include <gtest/gtest.h>
#include <variant>

namespace ventorel {
namespace {

TEST(FormEncode, EncodesTheExamplesByteForByte)
{
    // A zero byte ends the text, so "ab\0cd" gives "ab"; these strings are built with a length
    // because a plain literal would already stop there. Spaces are not trimmed: the one after
    // 14h05 arrives as a final +.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"2004/05/17 \xE0  14h05 ", "2004%2F05%2F17+%E0++14h05+"},
        {"1013,2", "1013%2C2"},
        {"NNE", "NNE"},
        {"-12", "-12"},
        {"a b+c", "a+b%2Bc"},
        {"~+,/:&=", "%7E%2B%2C%2F%3A%26%3D"},
        {"*@$!'()._-", "*@$!'()._-"},
        {"s\xE9same & co", "s%E9same+%26+co"},
        {std::string("ab\0cd", 5), "ab"},
        {std::string("\0", 1), ""},
    };
    for (const auto& [value, encoded] : cases)
        EXPECT_EQ(FormEncode(value), encoded) << value;
}

TEST(FormEncode, KeepsExactlySeventyTwoBytesAndEscapesTheRestInUpperCase)
{
    const std::string kept = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789*@._-$!'()";
    int keptByTheEncoder = 0;
    // Starts at 1 because a zero byte encodes to nothing, as tested above.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string value(1, static_cast<char>(byte));
        std::string expected;
        if (kept.find(static_cast<char>(byte)) != std::string::npos) {
            expected = value;
        } else if (byte == ' ') {
            expected = "+";
        } else {
            char hex[4];
            // Prints the int and not the char: where char is signed, E9 would be negative and give
            // FFFFFFE9. Four bytes hold the percent sign, two digits and the end of the string.
            std::snprintf(hex, sizeof hex, "%%%02X", byte);
            expected = hex;
        }
        EXPECT_EQ(FormEncode(value), expected) << "byte " << byte;
        // Counted from the encoder's own output: 26 + 26 letters, 10 digits and 10 signs make 72.
        // The space is not among them, as it turns into +.
        keptByTheEncoder += FormEncode(value) == value;
    }
    EXPECT_EQ(keptByTheEncoder, 72);
}

TEST(CellToNumber, ReadsTheLongestLeadingNumber)
{
    struct Case {
        std::string text;
        char separator;
        double value;
    };
    // A point is accepted whichever separator is set, but a comma only when it is the separator:
    // "0,3" read with a point stops at the comma and gives 0. Reading ends at the first character
    // that cannot continue the number, so "3,2,1" is 3.2 and the unfinished exponent of "2e+" is
    // dropped. Text without a leading number is 0.
    const Case cases[] = {
        {"12", ',', 12},     {"0.3", ',', 0.3},   {"0,3", ',', 0.3},
        {"-0,3", ',', -0.3}, {"12,7", ',', 12.7}, {"-1,5", ',', -1.5},
        {"0,3", '.', 0},     {"0.3 ", '.', 0.3},  {".5", '.', 0.5},
        {"5.", '.', 5},      {",5", ',', 0.5},    {"1E2", '.', 100},
        {"1e-1x", '.', 0.1}, {"2e", '.', 2},      {"2e+", '.', 2},
        {"+4", '.', 4},      {"  7", '.', 7},     {"", '.', 0},
        {"-", '.', 0},       {".", '.', 0},       {"Pluviom\xE9trie", ',', 0},
        {"?", ',', 0},       {"3,2,1", ',', 3.2}, {"0.25", ',', 0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(CellToNumber(c.text, c.separator), c.value) << '"' << c.text << "\" with " << c.separator;
    // Compared exactly, since EXPECT_DOUBLE_EQ would also accept the largest finite double for
    // infinity and a tiny nonzero value for 0.
    EXPECT_EQ(CellToNumber("1e999", '.'), HUGE_VAL);
    EXPECT_EQ(CellToNumber("-1e999", '.'), -HUGE_VAL);
    EXPECT_EQ(CellToNumber("1e-999", '.'), 0);
}

TEST(OneDecimalText, RoundsHalfAwayFromZeroOnTheExactBinaryValue)
{
    // Only values that binary holds exactly can be true halves: 0.25 and 0.75 go up to 0.3 and
    // 0.8. The double nearest 0.15 lies just below it and gives 0.1, while the one nearest 0.05
    // lies just above and gives 0.1 too. The sign is dropped, and NaN, infinity or a value as
    // large as 1e20 becomes "?".
    const std::pair<double, std::string> cases[] = {
        {0.25, "0.3"},
        {0.15, "0.1"},
        {0.35, "0.3"},
        {0.375, "0.4"},
        {0, "0.0"},
        {-0.25, "0.3"},
        {12, "12.0"},
        {0.3, "0.3"},
        {0.05, "0.1"},
        {0.04999, "0.0"},
        {9.95, "9.9"},
        {9.96, "10.0"},
        {0.75, "0.8"},
        {1e-30, "0.0"},
        {123456.75, "123456.8"},
        {std::numeric_limits<double>::quiet_NaN(), "?"},
        {1e20, "?"},
        {HUGE_VAL, "?"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(OneDecimalText(ExtendedFloat::FromDouble(value)), text) << value;
    // The difference of two cells, exact in extended precision: 0.3 - 0.15 is 0.1499999..., below the half.
    EXPECT_EQ(OneDecimalText(ExtendedFloat::FromDouble(0.3) - ExtendedFloat::FromDouble(0.15)), "0.1");
}

class ReadingMessageTest : public testing::Test {
protected:
    std::string messageFor(const std::vector<HistoryRecord>& records, RegionalSeparators separators)
    {
        WriteHistoryFile(folder.file("history.dat"), records);
        // A new table for each call, so no row of an earlier call can reach the message.
        ObservationTable table;
        table.load(folder.file("history.dat"), separators);
        return BuildReadingMessage(table);
    }
    test::TempFolder folder;
};

TEST_F(ReadingMessageTest, SendsTheLastRowInTheFixedFieldOrder)
{
    // The cells follow the chosen decimal separator, 1013,2 or 1013.2, but `pl` is written with a
    // comma in both cases.
    EXPECT_EQ(messageFor({test::ExampleRecord()}, {',', '/'}), test::ExampleBody);
    EXPECT_EQ(messageFor({test::ExampleRecord()}, {'.', '/'}),
              "da=2004%2F05%2F17+%E0++14h05+&he=&pr=1013.2&t=12.4&hu=65&v=3.2&di=NNE&pl=0%2C3");
}

TEST_F(ReadingMessageTest, RainFigureIsTheChangeBetweenTheLastTwoRainCells)
{
    struct Case {
        std::vector<float> totals;
        std::string pl;
    };
    // Rain cells: 0,5 then 0,2 | equal | 1 then 0,2 | 12,6 then 0 then 0
    const Case cases[] = {
        {{0.5f, 0.75f}, "0%2C3"},         {{0.3f, 0.6f}, "0%2C0"},    {{1.0f, 1.2f}, "0%2C8"},
        {{12.6f, 12.6f, 12.6f}, "0%2C0"}, {{12.6f, 12.6f}, "12%2C6"},
    };
    for (const auto& separators : {RegionalSeparators{',', '/'}, RegionalSeparators{'.', '/'}}) {
        for (const Case& c : cases) {
            std::vector<HistoryRecord> records;
            for (const float total : c.totals)
                records.push_back(test::WithRain(total));
            const std::string body = messageFor(records, separators);
            EXPECT_EQ(body.substr(body.find("&pl=") + 4), c.pl) << separators.decimal << " " << c.totals.back();
        }
    }
}

TEST_F(ReadingMessageTest, EmptyCellsStillGiveEightFields)
{
    const ObservationTable neverLoaded;
    // Empty text fields stay empty, but `pl` is calculated, and empty cells count as 0 there.
    EXPECT_EQ(BuildReadingMessage(neverLoaded), "da=&he=&pr=&t=&hu=&v=&di=&pl=0%2C0");
}

TEST_F(ReadingMessageTest, DamagedCellsAreSentAsShown)
{
    HistoryRecord damaged = test::ExampleRecord();
    damaged.outdoorTemperature = test::NaN;
    damaged.windDirection = 99;
    const std::string body = messageFor({test::ExampleRecord(), damaged}, {',', '/'});
    // With & on both sides the whole field must be "?", encoded as %3F.
    EXPECT_NE(body.find("&t=%3F&"), std::string::npos) << body;
    EXPECT_NE(body.find("&di=%3F&"), std::string::npos) << body;
}

TEST(RequestToServer, MakesTheAddressFromTheSettingOrSaysWhyNothingIsSent)
{
    using Reason = NoRequest::Reason;
    struct Case {
        std::string address;
        std::string readError;
        std::variant<std::string, Reason> expected;  // the encoded address, or why none
    };
    // The path is added to whatever path the address has. The host comes out in lower case and in
    // its ASCII form, and an accented letter in the path as UTF-8 escapes. Escapes already present
    // are kept, not escaped again. A read error wins even over a usable address.
    const Case cases[] = {
        {"http://meteo.example.org", "", "http://meteo.example.org/import/index.php"},
        {"https://127.0.0.1:8443/base", "", "https://127.0.0.1:8443/base/import/index.php"},
        {"HTTP://Meteo.Example.org", "", "http://meteo.example.org/import/index.php"},
        {"http://m\xE9t\xE9o.example.org/caf\xE9", "", "http://xn--mto-bmab.example.org/caf%C3%A9/import/index.php"},
        {"http://example.org/d%C3%A9j%C3%A0", "", "http://example.org/d%C3%A9j%C3%A0/import/index.php"},
        {"", "", Reason::NoAddress},
        {"meteo.example.org", "", Reason::NotAnHttpAddress},
        {"ftp://meteo.example.org", "", Reason::NotAnHttpAddress},
        {"file:///etc", "", Reason::NotAnHttpAddress},
        {"http://", "", Reason::NotAnHttpAddress},
        {"http://exa mple.org", "", Reason::NotAnHttpAddress},
        {"http://meteo.example.org", "Acc\xE8s au fichier refus\xE9", Reason::SettingsUnreadable},
    };
    for (const Case& c : cases) {
        StationSettings settings;
        settings.serverAddress = c.address;
        settings.readError = c.readError;
        const PlannedRequest planned = RequestToServer(settings, "/import/index.php", "da=1");
        if (const auto* url = std::get_if<std::string>(&c.expected)) {
            const auto* request = std::get_if<ServerRequest>(&planned);
            ASSERT_NE(request, nullptr) << c.address;
            EXPECT_EQ(request->url.toEncoded().toStdString(), *url) << c.address;
            EXPECT_EQ(request->body, "da=1");
        } else {
            const auto* none = std::get_if<NoRequest>(&planned);
            ASSERT_NE(none, nullptr) << c.address;
            EXPECT_EQ(none->reason, std::get<Reason>(c.expected)) << c.address;
            EXPECT_EQ(none->url.toStdString(), c.address + "/import/index.php") << "the address it would have used";
        }
    }
}

TEST(RequestToServer, TrustsTheNamedCertificateAsPastedOrNothingAtAll)
{
    const QByteArray digest = QByteArray::fromHex("9a18696ee30085f51af6ac016bb57b160bc6b1a658e38bd2fa0993591b6e7fa7");
    for (
        const std::string fingerprint :
        {"9A:18:69:6E:E3:00:85:F5:1A:F6:AC:01:6B:B5:7B:16:0B:C6:B1:A6:58:E3:8B:D2:FA:09:93:59:1B:6E:7F:A7",
         " 9a18696ee30085f51af6ac016bb57b160bc6b1a658e38bd2fa0993591b6e7fa7 ",
         "sha256 Fingerprint=9A:18:69:6E:E3:00:85:F5:1A:F6:AC:01:6B:B5:7B:16:0B:C6:B1:A6:58:E3:8B:D2:FA:09:93:59:1B:6E:7F:A7",
         "9A 18 69 6E E3 00 85 F5 1A F6 AC 01 6B B5 7B 16 0B C6 B1 A6 58 E3 8B D2 FA 09 93 59 1B 6E 7F A7"}) {
        StationSettings settings;
        settings.serverAddress = "https://127.0.0.1";
        settings.trustedCertificate = fingerprint;
        // If no request was planned, std::get throws and the test fails there.
        EXPECT_EQ(std::get<ServerRequest>(RequestToServer(settings, "/p", "")).trustedCertificate, digest)
            << fingerprint;
    }
    // A prefix would trust one certificate in 65,536 with two bytes; a typo, some other one.
    for (const std::string unreadable :
         {"9A:18", "9A:18:69:6E:E3:00:85:F5:1A:F6:AC:01:6B:B5:7B:16:0B:C6:B1:A6:58:E3:8B:D2:FA:09:93:59:1B:6E:7F",
          "9A:18:69:6E:E3:00:85:F5:1A:F6:AC:01:6B:B5:7B:16:0B:C6:B1:A6:58:E3:8B:D2:FA:09:93:59:1B:6E:7F:A7:00",
          "9G:18:69:6E:E3:00:85:F5:1A:F6:AC:01:6B:B5:7B:16:0B:C6:B1:A6:58:E3:8B:D2:FA:09:93:59:1B:6E:7F:A7",
          "SHA-1 3C:0F"}) {
        StationSettings settings;
        settings.serverAddress = "https://127.0.0.1";
        settings.trustedCertificate = unreadable;
        const PlannedRequest planned = RequestToServer(settings, "/p", "");
        const auto* none = std::get_if<NoRequest>(&planned);
        ASSERT_NE(none, nullptr) << unreadable;
        EXPECT_EQ(none->reason, NoRequest::Reason::CertificateUnreadable);
    }
    // A setting that was never filled in does not stop the request; it only leaves the digest
    // empty.
    StationSettings none;
    none.serverAddress = "https://127.0.0.1";
    EXPECT_TRUE(std::get<ServerRequest>(RequestToServer(none, "/p", "")).trustedCertificate.isEmpty());
}

}  // namespace
}  // namespace ventorel
