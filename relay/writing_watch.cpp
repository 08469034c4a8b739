#include "relay/writing_watch.h"

namespace ventorel {

QDateTime WritingWatch::silentSince(const QDateTime& newestRecord, const QDateTime& tick)
{
    // An older history than the last one (a file replaced, say) is seen anew.
    if (!newest_.isValid() || newestRecord != newest_) {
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
