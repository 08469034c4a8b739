#include "service/relay_turn.h"

#include <stdexcept>

namespace ventorel {

RelayTurn::RelayTurn(RelayLock& lock, std::chrono::milliseconds retry) : lock_(lock)
{
    retry_.setInterval(retry);
    connect(&retry_, &QTimer::timeout, this, &RelayTurn::tryNow);
}

bool RelayTurn::take()
{
    if (!tryNow())
        return false;
    if (retry_.isActive())
        emit waiting();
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
        emit failed(QString::fromStdString(error.what()));
        return false;
    }
    retry_.stop();
    emit taken();
    return true;
}

}  // namespace ventorel
