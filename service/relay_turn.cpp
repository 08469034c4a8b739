/*
 * Tries the relay lock and, while another copy holds it, tries again on each tick of retry_.
 * take() makes the first attempt and announces the holder; later attempts run tryNow() alone,
 * until taken or failed is emitted.
 */
#include "service/relay_turn.h"

#include "base/windows1252.h"

#include <stdexcept>

namespace ventorel {

namespace {

// How long the copy that relays has to say which program it is.
constexpr int HolderPatienceMs = 2000;

}  // namespace

RelayTurn::RelayTurn(RelayLock& lock, std::chrono::milliseconds retry) : lock_(lock)
{
    retry_.setInterval(retry);
    connect(&retry_, &QTimer::timeout, this, &RelayTurn::tryNow);
}

bool RelayTurn::take()
{
    if (!tryNow())
        return false;
    // tryNow() returns true both when the lock is held and when it must wait; only a running timer
    // tells the second case.
    if (retry_.isActive())
        emit waiting(lock_.askHolder(HolderPatienceMs));
    return true;
}

bool RelayTurn::tryNow()
{
    try {
        if (!lock_.tryHold()) {
            retry_.start();
            return true;
        }
    } catch (const std::runtime_error& error) {
        retry_.stop();
        emit failed(FromWindows1252(error.what()));
        return false;
    }
    retry_.stop();
    emit taken();
    return true;
}

}  // namespace ventorel
