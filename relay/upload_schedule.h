#pragma once

#include <QDateTime>
#include <QTimer>
#include <chrono>
#include <functional>

namespace ventorel {

// When the relay ticks and how long a post may take. The programs run the
// standard one; a test may run the same clockwork faster.
struct UploadSchedule {
    // Until a tick posts a reading: the first comes about a second after start.
    std::chrono::milliseconds startingPeriod{1000};
    // From the first tick that posts, counted from then.
    std::chrono::milliseconds runningPeriod{std::chrono::minutes(20)};
    // How long a post may wait for its complete answer before it counts as
    // not received: longer than any answer a working server takes, far
    // shorter than a period.
    std::chrono::milliseconds answerPatience{std::chrono::minutes(1)};
    // How long a dead man's switch ping, and the command that sends an
    // alert, may take: neither ever holds up a post.
    std::chrono::milliseconds pingPatience{std::chrono::seconds(10)};
    std::chrono::milliseconds alertPatience{std::chrono::seconds(30)};
    // The wall clock that dates the ticks, against which the station's own is read.
    std::function<QDateTime()> clock = &QDateTime::currentDateTime;
};

// QTimer::setInterval restarts an active timer even for the same value; the
// 20-minute period must stay counted from the first successful tick.
inline void SetIntervalKeepingPeriod(QTimer& timer, std::chrono::milliseconds interval)
{
    if (timer.intervalAsDuration() != interval)
        timer.setInterval(interval);
}

}  // namespace ventorel
