#pragma once

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "game/ui/shell/payloads/BrimPlayerCardDialogStateData.h"

namespace Brim {

class BrimPlayerItem;

/// The badge on a card that says what the player could do with it, and opens the card's dialog when tapped. Its
/// object's children are named after the states.
class PlayerCardInfoPip final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayerCardInfoPip>& type);

    ENGINE_ENUM(eInfoPipState, Off, Better, Upgradable, Info, New, SynergyLocked, SynergyUpgradable);

    void Init(const Engine::Ref<BrimPlayerItem>& player, bool active, bool isNew);
    void ShowPip();
    void HidePip();
    void RefreshPip();
    eInfoPipState State() const { return m_state; }
    /// The synergy tab when the pip says that a synergy row can be unlocked now.
    eCardDialogTab SetDialogTab() const;
    /// Opens the card's dialog, on the tab that the pip speaks of.
    void OnClicked() const;

private:
    eInfoPipState GetPipState() const;
    eInfoPipState IsSynergyState() const;
    bool ImprovesCurrentTeam() const;
    bool IsUpgradable() const;
    /// Tells the quick-sell funnel that a card which the marketplace would buy now was looked at.
    void TrackOffer(const std::string& stack) const;

    Engine::Ref<BrimPlayerItem> m_player;
    eInfoPipState m_state = eInfoPipState::Off;
    bool m_isActive = false;
    bool m_isNew = false;
};

}  // namespace Brim
