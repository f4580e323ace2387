#pragma once

#include "engine/core/Curve.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"

namespace Brim {

class BrimPlayerItem;
class PlayerCardWidget;
class PlayerStats;

/// Shows as many players as it has card widgets below it. They stand on the children of "KeyFrames_1", "KeyFrames_2"
/// or "KeyFrames_3", by their number; four or more move from key to key. The first player starts on the third key.
class PlayerCarouselWidget final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerCarouselWidget>& type);

    /// Shows nobody.
    void Init();
    void Init(const std::vector<Engine::Ref<PlayerStats>>& players);
    void Init(const std::vector<Engine::Ref<BrimPlayerItem>>& players);

private:
    void OnEnable() override { StartAnimating(); }

    void UseCards(size_t count);
    void StartAnimating();
    void SetToKeys(const Engine::Transform& keys, int keyOffset) const;
    Engine::Routine Rotate(Engine::Handle<Engine::Transform> keys);
    void SortAlong(Engine::Vector3 direction) const;

    Engine::Curve m_animationCurve;
    float m_speed = 0.5f;  ///< Keys a second.
    std::vector<Engine::Handle<PlayerCardWidget>> m_cards;
    std::vector<Engine::Handle<PlayerCardWidget>> m_usedCards;  ///< In the order of the keys.
    Engine::RoutineHandle m_routine;
};

}  // namespace Brim
