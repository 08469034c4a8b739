#pragma once

#include <QMetaType>
#include <QString>
#include <QUrl>

namespace ventorel {

// How a post ended, as its channel read it.
struct PostOutcome {
    enum class Ending {
        Accepted,           // an HTTP status below 400
        RefusedByServer,    // an HTTP status of 400 or above
        ServerUnreachable,  // refused, reset, timed out, no route
        UnknownServer,      // the name did not resolve
        CertificateRefused,
        NoAnswer,       // no complete answer within the answer patience
        Redirected,     // the load ended at another address: the form did not arrive where it was sent
        ChannelFailed,  // the channel itself failed, not the server: `cause` says how, in French
    };

    Ending ending;
    int httpStatus = 0;  // Accepted and RefusedByServer, when the channel gave it
    QUrl redirectedTo = {};
    QString cause = {};
};

}  // namespace ventorel

Q_DECLARE_METATYPE(ventorel::PostOutcome)
