#pragma once

#include "relay/post_outcome.h"

class QNetworkReply;

namespace ventorel {

// How a post that Qt Network finished ended, told as the browser pane tells
// it. Redirects are never followed: a 3xx is Redirected, to its Location.
PostOutcome OutcomeOf(const QNetworkReply& reply);

}  // namespace ventorel
