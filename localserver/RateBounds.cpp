/*
 * Keeps a bucket of turns for each asker, refilled by the time passed rather than by a timer. An
 * asker without a bucket counts as having the whole burst.
 */
#include "localserver/RateBounds.h"

#include <algorithm>
#include <cmath>

namespace Brim::LocalServer {
namespace {

/// Askers remembered before those who have rested are forgotten.
constexpr size_t kAskersKept = 4096;

}  // namespace

double RateBounds::TurnsAt(const Bucket& bucket, double now) const {
    // A clock set back gives no turns, and takes none.
    const double rested = std::max(0.0, now - bucket.time);
    // With a burst of 5 and 2 seconds each, 1 turn left becomes 2.5 after 3 seconds.
    return std::min(m_burst, bucket.turns + rested / m_secondsEach);
}

bool RateBounds::Take(const std::string& asker, double now) {
    const auto found = m_buckets.find(asker);
    const double turns = found == m_buckets.end() ? m_burst : TurnsAt(found->second, now);
    // A refusal leaves the bucket alone, so asking too early costs nothing.
    if (turns < 1) return false;
    if (found == m_buckets.end() && m_buckets.size() >= kAskersKept) ForgetTheRested(now);
    // The later time is kept, or a clock set back would give the same seconds twice.
    m_buckets[asker] = {turns - 1, std::max(now, found == m_buckets.end() ? now : found->second.time)};
    return true;
}

double RateBounds::SecondsToWait(const std::string& asker, double now) const {
    const auto found = m_buckets.find(asker);
    if (found == m_buckets.end()) return 0;
    const double turns = TurnsAt(found->second, now);
    return turns >= 1 ? 0 : std::ceil((1 - turns) * m_secondsEach);
}

void RateBounds::ForgetTheRested(double now) {
    std::erase_if(m_buckets, [&](const auto& entry) { return TurnsAt(entry.second, now) >= m_burst; });
}

}  // namespace Brim::LocalServer
