/*
 * Builds made-up station readings as random walks drawn from one seeded generator, then places
 * them in time. RealisticHistory stamps records forward from a fixed midnight. To make the series
 * end at a given moment, turn that moment into a stamp with TimeStampAt and pass it to EndAt
 * afterwards.
 */
#include "tools/history_generator.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace ventorel {

namespace {

constexpr std::uint32_t May17th2004 = 3293740800u;  // seconds since 1900-01-01
constexpr std::uint32_t TenMinutes = 600;

}  // namespace

std::vector<HistoryRecord> RealisticHistory(std::size_t count, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<float> drift(0.0f, 1.0f);
    std::uniform_int_distribution<int> direction(0, 15);
    std::bernoulli_distribution raining(0.05);

    std::vector<HistoryRecord> records(count);
    float pressure = 992.0f, wind = 3.0f, rain = 0.0f, outdoorBase = 12.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const auto timeStamp = static_cast<std::uint32_t>(May17th2004 + i * TenMinutes);
        // Zero at midnight, so the cosine terms below make midnight coldest and dampest: base
        // minus 4 degrees and about 90 % humidity, against plus 4 and 50 % at noon.
        const float hourAngle = static_cast<float>(timeStamp % 86400) / 86400.0f * 6.2831853f;
        // All draws share one generator, so adding or reordering one changes every later value for
        // the same seed.
        pressure = std::clamp(pressure + 0.3f * drift(random), 960.0f, 1020.0f);
        wind = std::clamp(wind + 0.5f * drift(random), 0.0f, 30.0f);
        outdoorBase = std::clamp(outdoorBase + 0.1f * drift(random), -10.0f, 30.0f);
        if (raining(random))
            rain += 0.2f;

        HistoryRecord& r = records[i];
        r.timeStamp = timeStamp;
        r.pressure = std::round(pressure * 10) / 10;
        r.windSpeed = std::round(wind * 10) / 10;
        r.windDirection = direction(random);
        r.rainTotal = rain;
        r.indoorTemperature = std::round((20.5f + 0.5f * drift(random)) * 10) / 10;
        r.outdoorTemperature = std::round((outdoorBase - 4.0f * std::cos(hourAngle)) * 10) / 10;
        r.indoorHumidity = static_cast<std::uint16_t>(45 + random() % 10);
        r.outdoorHumidity = static_cast<std::uint16_t>(std::clamp(70.0f + 20.0f * std::cos(hourAngle), 20.0f, 100.0f));
    }
    return records;
}

std::uint32_t TimeStampAt(const QDateTime& time)
{
    return static_cast<std::uint32_t>(QDate(1900, 1, 1).daysTo(time.date()) * 86400 +
                                      time.time().msecsSinceStartOfDay() / 1000);
}

void EndAt(std::vector<HistoryRecord>& records, std::uint32_t newest)
{
    if (records.empty())
        return;
    // Unsigned wrap-around lets the same addition move records backwards too.
    const std::uint32_t shift = newest - records.back().timeStamp;
    for (HistoryRecord& record : records)
        record.timeStamp += shift;
}

}  // namespace ventorel
