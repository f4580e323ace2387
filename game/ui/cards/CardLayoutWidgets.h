#pragma once

#include <string>

#include "engine/scene/Transform.h"
#include "game/config/cards/UpgradePlayerParams.h"

// The optional parts of a card's layout.
namespace Brim {

/// Its children are the stars, and perhaps one more for the tier that minting adds.
class PlayerCardStars final : public Engine::Component {
public:
    void Init(const UpgradePlayerParams::UpgradeParams& upgradeParams, int starsUnlocked, int level) const;
};

/// One pip for each tier, with the states "Active", "Empty" and "Upgrading".
class PlayerCardTierNotches final : public Engine::Component {
public:
    void Init(int tier, bool isTierUp, int numTiers);
    void ShowUpgrade(bool isTierUp);
    void HideUpgrade() const { SetNextPip("Empty"); }
    void PlayUpgrade();

private:
    void SetNextPip(const std::string& state) const;

    bool m_isTierUp = false;
    int m_tier = 0;  ///< The number of active pips.
};

/// A label that can preview an increase, through a template that it makes on first use.
class CardUpgradeLabel : public Engine::Component {
public:
    void ShowUpgrade(int increase);
    void HideUpgrade() const;

protected:
    virtual Engine::Handle<Engine::SceneObject> MakeAnimator() const = 0;

private:
    Engine::Handle<Engine::SceneObject> m_animator;
};

class PlayerCardPower final : public CardUpgradeLabel {
    Engine::Handle<Engine::SceneObject> MakeAnimator() const override;
};

class PlayerCardLevelUpgrade final : public CardUpgradeLabel {
public:
    static void Describe(Engine::Type<PlayerCardLevelUpgrade>& type);

private:
    Engine::Handle<Engine::SceneObject> MakeAnimator() const override;

    Engine::Vector3 widgetOffset{0};
};

}  // namespace Brim
