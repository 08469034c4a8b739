#pragma once

#include "relay/post_outcome.h"

#include <QWebEngineLoadingInfo>

namespace ventorel {

// How a post ended whose load failed, from the engine's error code and
// domain: a name that did not resolve, whichever domain the engine put it
// in, is an unknown server.
PostOutcome LoadFailureOf(int errorCode, QWebEngineLoadingInfo::ErrorDomain domain);

}  // namespace ventorel
