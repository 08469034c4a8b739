#pragma once

#include <QTimer>
#include <chrono>

namespace ventorel {

// The first upload comes about a second after start; from the first tick
// that succeeds, one every 20 minutes.
inline constexpr int StartingUploadInterval = 1000;
inline constexpr int RunningUploadInterval = 1'200'000;

// How long a post may wait for its complete answer before it counts as not
// received: longer than any answer a working server takes, far shorter than
// a period.
inline constexpr std::chrono::minutes AnswerPatience{1};

// QTimer::setInterval restarts an active timer even for the same value; the
// 20-minute period must stay counted from the first successful tick.
inline void SetIntervalKeepingPeriod(QTimer& timer, int interval)
{
    if (timer.interval() != interval)
        timer.setInterval(interval);
}

}  // namespace ventorel
