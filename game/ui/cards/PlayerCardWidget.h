#pragma once

#include <string>

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/cards/items/BrimItem.h"

namespace Brim {

class BrimBlueprintItem;
class BrimPlayerItem;
class PlayerCardEventBonusPip;
class PlayerCardInfoPip;
class PlayerCardLayout;
class PlayerCardRendered;
class PlayerCardRequirementsPip;
class PlayerStats;

/// Shows one card, scaled to fit its rectangle, on a pooled layout that it holds only while it is active.
class PlayerCardWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eLayoutVarient, full, thumb);

    static void Describe(Engine::Type<PlayerCardWidget>& type);
    /// The card that a list's data stands for: itself, or the one that a reward item names. Empty for anything else.
    static Engine::Ref<BrimItem> ResolveCard(const Engine::Value& data);

    /// A player's card or a blueprint. On an inactive object it is built when that becomes active, and not as new.
    void Init(const Engine::Ref<BrimItem>& item, bool isNew = false, bool initialiseWithBlueprint = true);
    void InitAsStyle(const Engine::Ref<BrimItem>& item, eLayoutVarient varient);
    /// The card of a player in a match.
    void Init(const Engine::Ref<PlayerStats>& playerStats);
    void OnInitItem(int index, const Engine::Value& data) override;
    /// Forgets the card, but goes on showing it.
    void Clear();

    const std::string& DefId() const { return m_defId; }
    Engine::Ref<BrimPlayerItem> PlayerItem() const;
    Engine::Ref<BrimBlueprintItem> BlueprintItem() const;
    /// The layout animates, and is drawn through a card renderer while one is free.
    bool IsAnimating() const { return m_isAnimating; }
    const Engine::Handle<PlayerCardRendered>& Renderer() const { return m_renderer; }
    /// Empty while no card is shown.
    const Engine::Handle<PlayerCardLayout>& Layout() const { return m_layout; }

    void RefreshStats() const;
    /// All three pips, as the lineup and what the player can afford now stand.
    void RefreshPip() const;
    void ShowInfoPip() const;
    void HideInfoPip() const;
    const Engine::Handle<PlayerCardInfoPip>& InfoPip() const { return m_infoPip; }

    void ShowUpgrade(int powerIncrease, int levelIncrease, bool isTier) const;
    void HideUpgrade() const;
    void PlayUpgrade() const;

    bool m_showInfoPip = false;
    bool m_showBlueprintAnimation = true;
    bool m_showAnimated = false;
    bool m_showMatchingBlueprintFX = true;
    eLayoutVarient m_varient = eLayoutVarient::full;

private:
    void OnEnable() override;
    void OnDisable() override { InitialiseRenderer(); }
    void LateUpdate() override { FitLayout(); }

    void Build();
    void BuildPlayer(const Engine::Ref<BrimPlayerItem>& player);
    void ShowOnMatchEffect(const Engine::Dictionary& basics, const BrimBlueprintItem& blueprint) const;
    void BuildBlueprint(const BrimBlueprintItem& blueprint);
    void BuildMatchPlayer(const PlayerStats& stats);
    bool CommonInit(BrimItem::eRarity rarity, int edition, int level, const std::string& card, bool isNat);
    /// Takes the layout from the pool, the one that this card last held where it can.
    bool TakeLayout(const std::string& name);
    /// Gives back the renderer, the effects and the layout.
    void InitialiseRenderer();
    void GiveBackRendererAndEffects();
    void GiveBackLayout();
    void DestroyPlaceholders() const;
    void TakeRenderer();
    void FitLayout() const;
    void PrepareAnimations(bool isCardAnimated);
    void ShowBlueprintAnimation();
    std::string VarientSuffix() const;
    void Show(const Engine::Dictionary& values) const;

    std::string m_defId;
    Engine::Ref<BrimItem> m_item;
    Engine::Ref<PlayerStats> m_stats;
    bool m_isNew = false;
    bool m_initialiseWithBlueprint = false;
    bool m_isAnimating = false;
    bool m_pendingCreateRenderer = false;
    bool m_initialiseRenderer = true;  ///< Until the first build, which clears away the template's stand-in cards.
    Engine::Handle<PlayerCardRendered> m_renderer;
    Engine::Handle<PlayerCardLayout> m_layout;
    std::string m_layoutPath;                          ///< Of the layout held, as the pool knows it.
    Engine::Handle<Engine::SceneObject> m_lastLayout;  ///< The last one held, which holds what this card showed.
    Engine::Handle<PlayerCardInfoPip> m_infoPip;
    Engine::Handle<PlayerCardRequirementsPip> m_requirementsPip;
    Engine::Handle<PlayerCardEventBonusPip> m_bonusPip;
    Engine::Handle<Engine::SceneObject> m_blueprintForegroundFX, m_blueprintBackgroundFX;
};

}  // namespace Brim
