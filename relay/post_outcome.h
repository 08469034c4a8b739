#pragma once

#include <QMetaType>
#include <QUrl>

namespace ventorel {

// How a post ended, as its channel read it (the browser engine, or Qt Network).
struct PostOutcome {
    enum class Ending {
        Accepted,           // an HTTP status below 400
        RefusedByServer,    // an HTTP status of 400 or above
        ServerUnreachable,  // refused, reset, timed out, no route
        UnknownServer,      // the name did not resolve
        CertificateRefused,
        NoAnswer,           // no complete answer within the answer patience
        Redirected,         // the load ended at another address: the form did not arrive where it was sent
        EngineStopped,      // the pane's page process ended abnormally
        EngineCannotStart,  // nor can a new one start: the server may have the form, but no reply can be shown
    };

    Ending ending;
    int httpStatus = 0;  // Accepted and RefusedByServer, when the engine gave it
    QUrl redirectedTo = {};
};

}  // namespace ventorel

Q_DECLARE_METATYPE(ventorel::PostOutcome)
