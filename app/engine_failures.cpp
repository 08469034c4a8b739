/*
 * Builds the two fixed outcomes for engine failures: both end as ChannelFailed with a zero code,
 * and only their French text differs.
 */
#include "app/engine_failures.h"

namespace ventorel {

PostOutcome EngineStopped()
{
    return {
        PostOutcome::Ending::ChannelFailed, 0, {}, QStringLiteral("le moteur du navigateur s'est arr\u00EAt\u00E9")};
}

PostOutcome EngineCannotStart()
{
    return {PostOutcome::Ending::ChannelFailed,
            0,
            {},
            QStringLiteral("le moteur du navigateur ne red\u00E9marre plus, relancez le programme")};
}

}  // namespace ventorel
