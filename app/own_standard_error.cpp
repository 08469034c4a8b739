/*
 * Pairs stderr with the value of JOURNAL_STREAM, read afresh at each call.
 */
#include "app/own_standard_error.h"

namespace ventorel {

LineStream OwnStandardError() { return LinesOn(stderr, qgetenv("JOURNAL_STREAM")); }

}  // namespace ventorel
