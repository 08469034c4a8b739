#include "relay/writing_watch.h"

namespace ventorel {

QDateTime WritingWatch::silentSince(const QDateTime& newestRecord, const QDateTime& tick)
{
    // A newer record came while watched; an older one (a history replaced,
    // say) is seen anew, as the first is.
    if (newestRecord != newest_) {
        seenToCome_ = newest_.isValid() && newestRecord > newest_;
        newest_ = newestRecord;
        newestSeenAt_ = tick;
    }
    const auto longerThanSilentAfter = [this](const QDateTime& from, const QDateTime& to) {
        return std::chrono::milliseconds(from.msecsTo(to)) > silentAfter_;
    };
    const bool unchangedTooLong = longerThanSilentAfter(newestSeenAt_, tick);
    const bool oldAtFirstSight = !seenToCome_ && longerThanSilentAfter(newestRecord, tick);
    return unchangedTooLong || oldAtFirstSight ? newestRecord : QDateTime();
}

}  // namespace ventorel
