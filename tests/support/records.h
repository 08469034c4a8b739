#pragma once

#include "station/history_file.h"

#include <cmath>
#include <limits>

namespace ventorel::test {

// 2004-05-17 14:05:59, the time of the worked examples, in station seconds.
inline constexpr std::uint32_t ExampleTime = 3293740800u + 14 * 3600 + 5 * 60 + 59;

// The reading of the worked examples: "2004/05/17 à  14h05 ;1013,2;3,2;NNE;0,3;21,5;12,4;45;65;;".
inline HistoryRecord ExampleRecord()
{
    HistoryRecord r;
    r.timeStamp = ExampleTime;
    r.pressure = 992.0f;
    r.windSpeed = 3.2f;
    r.windDirection = 1;
    r.rainTotal = 0.3f;
    r.indoorTemperature = 21.5f;
    r.outdoorTemperature = 12.4f;
    r.indoorHumidity = 45;
    r.outdoorHumidity = 65;
    return r;
}

inline HistoryRecord WithRain(float total)
{
    HistoryRecord r = ExampleRecord();
    r.rainTotal = total;
    return r;
}

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

}  // namespace ventorel::test
