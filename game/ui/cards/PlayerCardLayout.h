/*
 * Declares the component at the root of a card template, which takes a card's values through Init
 * and passes them to its child widgets and data dictionary. Upgrade previews and animation control
 * work on the parts that the first Init finds, so Init has to come before the other calls that use
 * them.
 */
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/config/cards/CardParams.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Engine {
class ClipPlayer;
}

namespace KW::Frontend {
class BaseTweener;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

class PlayerCardLevelUpgrade;
class PlayerCardPower;
class PlayerCardStars;
class PlayerCardTierNotches;

/// The root of a template that draws one style of card. Instances are pooled, so one is initialised many times.
class PlayerCardLayout final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerCardLayout>& type);

    void Init(int tier, bool isTierUp, const UpgradePlayerParams::UpgradeParams& upgradeParams,
              const CardParams::CardDefinition& definition, bool allowAnimation, int level);
    // Valid only after the first Init, since m_dd is empty until then.
    KW::Frontend::UIDataDictionary& DataDictionary() const { return *m_dd; }

    void ShowUpgrade(int powerIncrease, int levelIncrease, bool isTier) const;
    void HideUpgrade() const;
    void PlayUpgrade() const;

    bool IsAnimated() const { return m_loopTime > 0; }
    /// Seconds.
    float LoopTime() const { return m_loopTime; }
    /// Restarts what Stop paused.
    void Play();
    void Stop();
    void Sample(float time) const;

private:
    void FindParts();
    void HideIncreases() const;

    // Set per template; zero or less marks a layout that does not animate.
    float m_loopTime = 0;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<PlayerCardTierNotches> m_tierWidget;
    Engine::Handle<PlayerCardPower> m_powerWidget;
    Engine::Handle<PlayerCardStars> m_starsWidget;
    Engine::Handle<PlayerCardLevelUpgrade> m_levelUpgradeWidget;
    // The paused lists hold what was running at Stop, until Play takes it over.
    std::vector<Engine::Handle<KW::Frontend::BaseTweener>> m_tweeners, m_pausedTweeners;
    std::vector<Engine::Handle<Engine::ClipPlayer>> m_animations, m_pausedAnimations;
};

}  // namespace Brim
