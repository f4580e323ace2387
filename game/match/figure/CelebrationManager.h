#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"
#include "game/match/figure/Flags.h"
#include "game/match/players/SpecialPlayerType.h"

namespace Brim {

/// Kinds of player for whom a celebration has a timeline of its own, named with "_Luminous" or "_Orvane".
ENGINE_ENUM(eAnimVariations, None = 0, Luminous = 1, Orvane = 2);

/// One way of celebrating a touchdown.
struct AnimData {
    static void Describe(Engine::Type<AnimData>& type);

    bool IsSolo() const { return TeamCount < 1; }
    bool IsCameraCut() const { return !CameraId.empty(); }
    bool HasVariation(eAnimVariations type) const { return HasFlags(Variations, type); }
    /// Whether the match's stadium has no room for it.
    bool IsBlocked() const;
    std::string TimelineFor(eSpecialPlayerType scorer) const;

    std::string Timeline;
    std::string CameraId;
    int TeamCount = 0;  ///< Team-mates who join in.
    float Weight = 1;
    eAnimVariations Variations = eAnimVariations::None;
};

/// The debug page on which a developer forces a celebration.
class CelebrationManager : public KW::SingletonComponent<CelebrationManager> {
public:
    /// Hands over the players' celebration list. Their animators may wake before the manager does, so the list is
    /// kept for the manager to take when it starts.
    static void Offer(const std::vector<AnimData>& data);

    /// Null when none is forced.
    const AnimData* OverrideAnimation() const;

    std::vector<AnimData> m_data;
    std::optional<eSpecialPlayerType> OverridePlayerType;

private:
    void Start() override;
    void OnDestroy() override;
    void DrawDebugPage();
    void DrawCelebration(int index);

    int m_selectedAnimIndex = -1;
};

}  // namespace Brim
