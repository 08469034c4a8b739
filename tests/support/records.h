#pragma once

#include "station/history_file.h"

#include <array>
#include <cmath>
#include <limits>
#include <string_view>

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

// The example reading's texts with the French separators: its cells, its
// export line (with the empty tenth column), and its form body.
inline constexpr std::array<std::string_view, 9> ExampleCells = {
    "2004/05/17 \xE0  14h05 ", "1013,2", "3,2", "NNE", "0,3", "21,5", "12,4", "45", "65"};
inline constexpr std::string_view ExampleCsvLine = "2004/05/17 \xE0  14h05 ;1013,2;3,2;NNE;0,3;21,5;12,4;45;65;;\r\n";
inline constexpr std::string_view ExampleBody =
    "da=2004%2F05%2F17+%E0++14h05+&he=&pr=1013%2C2&t=12%2C4&hu=65&v=3%2C2&di=NNE&pl=0%2C3";

// The first line of every export that starts with the headers.
inline constexpr std::string_view CsvHeaderLine = "Date;Pression;Vitesse Vent;Direction;Pluviom\xE9trie;Temp Interieur;"
                                                  "Temp exterieur;Humidit\xE9 Interieure;Humidit\xE9 exterieure;;\r\n";

inline HistoryRecord WithRain(float total)
{
    HistoryRecord r = ExampleRecord();
    r.rainTotal = total;
    return r;
}

inline constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float Tiniest = std::numeric_limits<float>::denorm_min();
inline constexpr float Largest = std::numeric_limits<float>::max();

// Figures no station writes, at the edges of what the cell texts handle:
// signed zeros, tenths a float cannot hold, pressure ties, the limit of 10^15
// tenths, the smallest and largest floats, the infinities and NaN.
inline constexpr std::array<float, 16> EdgeFigures = {0.0f,    -0.0f,    0.7f,     12.7f, 1000.75f, 900.25f,
                                                      -21.25f, 20.25f,   -0.25f,   1e14f, 1e15f,    Tiniest,
                                                      Largest, -Largest, Infinity, NaN};

}  // namespace ventorel::test
