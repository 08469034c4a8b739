#pragma once

#include "relay/post_outcome.h"

namespace ventorel {

// How a post ends when the browser engine failed it, not the server: the
// pane's page process ended abnormally (the next load starts a new one)…
PostOutcome EngineStopped();
// …or no new one can start: the server may have the form, but no reply can
// be shown.
PostOutcome EngineCannotStart();

}  // namespace ventorel
