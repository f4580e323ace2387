#pragma once

#include "game/playerdata/stats/Achievement.h"

namespace Brim {

// The kinds of achievement, one for each statistic that a ladder can measure. The account's statistics make the first
// four; the others read a progress that nothing stores yet, and the rank counts downwards.

/// Yards run (total_distance_ran) or passed (total_distance_passed), in whole yards.
class DistanceAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override;
};

/// Touchdowns, the quarterback's touchdowns, and one- and two-point conversions.
class TouchdownAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override;
};

/// Clans joined.
class JoinedGuildAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override;
};

/// 1 once the career is linked to an account.
class AccountLinkedAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override;
};

class WinAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override { return m_progress; }
};

class CardRarityAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override { return m_progress; }
};

class CurrencyAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override { return m_progress; }
};

class ScoreAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override { return m_progress; }
};

/// The best place reached in a league event, counted from 1: complete once the place is at or above the target.
class RankAchievement final : public SimpleTargetAchievement {
public:
    using SimpleTargetAchievement::SimpleTargetAchievement;
    int GetProgress() const override;
    bool IsComplete() const override { return IsActive() && GetTarget() >= GetProgress(); }
    bool IsProgressReversed() const override { return true; }
    /// The target over the place, 0 before any place.
    float GetNormalisedProgress() const override;
    std::string GetProgressAsString() const override;
};

}  // namespace Brim
