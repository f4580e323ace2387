#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "game/config/ResourceType.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/packs/PackData.h"

namespace Engine {
class Renderer;
class Texture;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BrimItem;
class BrimPlayerItem;
class PlayerCardWidget;
class RevealItem;

/// The reveal screen that a reveal item tells when the player has moved a card into or out of the lineup.
class IRevealRewardPlayers {
public:
    virtual void RefreshPlayers() = 0;

protected:
    ~IRevealRewardPlayers() = default;
};

/// The reveal screen that a slot tells when the player taps it.
class IRevealCardPresser {
public:
    virtual void OnCardPressed(const Engine::Handle<class PackRevealItemParent>& item) = 0;

protected:
    ~IRevealCardPresser() = default;
};

/// One slot of a reveal's row: the state of one reward's reveal, and the item that shows the reward, made from the
/// template of the reward's type.
class PackRevealItemParent final : public Engine::Component {
public:
    ENGINE_ENUM(EState, Hidden, ReadyToReveal, Revealing, Revealed);

    static void Describe(Engine::Type<PackRevealItemParent>& type);
    /// The template of a reward type's item; empty for a type that has none.
    static std::string TemplatePath(RewardsDefinition::Item::eType type);

    void Init(const RewardsDefinition::Item& reward);
    void SetAsReadyToReveal();
    /// Only from ReadyToReveal; returns whether the reveal began.
    bool BeginReveal();
    void Reveal();
    void PressedAfterReveal();
    void Refresh();
    /// The slot's tap, which its screen handles.
    void OnPressed();
    /// The player card that the slot shows, if any.
    bool TryGetPlayerItem(Engine::Ref<BrimPlayerItem>& item) const;

    EState State = EState::Hidden;
    Engine::Handle<RevealItem> Item;

private:
    void SetLargeHitboxVisible(bool visible) const;

    Engine::Handle<Engine::SceneObject> m_largeHitbox;
};

/// Shows one reward of a revealed pack. Its object starts hidden, and shows when the slot reveals it.
class RevealItem : public Engine::Component {
public:
    static void Describe(Engine::Type<RevealItem>& type);

    void Init(const RewardsDefinition::Item& reward);

    virtual void OnInit() = 0;
    /// The effect that the reveal plays over this item.
    virtual Engine::Ref<Engine::SceneObject> GetCardPrefab(PackData::eRevealType revealType);
    virtual void OnReveal() = 0;
    virtual bool CanPressAfterReveal() = 0;
    virtual void OnPressAfterReveal() {}
    virtual void Refresh() {}

    RewardsDefinition::Item Item;
    bool HasBeenPressed = false;

protected:
    void SetVariables(const Engine::Dictionary& values) const;

    Engine::Ref<Engine::SceneObject> m_cardVFXPrefab;
};

/// A card: the player may put it into the lineup, take it out again or sell it at once. A blueprint instead opens its
/// dialog once revealed.
class PlayerRevealItem final : public RevealItem {
public:
    static void Describe(Engine::Type<PlayerRevealItem>& type);

    void Set(const Engine::Ref<BrimItem>& item);
    void SetLineupInclusion();
    void QuickSellPlayer();
    /// A tap on the card itself, which its slot's screen hears as a tap on the slot.
    void Pressed();
    void RefreshDD();
    void PackRevealScreenFinished();
    bool ValidShadowReplacement() const;
    void TryReplaceShadowPlayer();
    static bool WorkingLineupExists();

    void OnInit() override;
    Engine::Ref<Engine::SceneObject> GetCardPrefab(PackData::eRevealType revealType) override;
    void OnReveal() override;
    bool CanPressAfterReveal() override;
    void OnPressAfterReveal() override;
    void Refresh() override;

    Engine::Ref<BrimItem> PlayerItem;

private:
    Engine::Ref<BrimPlayerItem> RosterCard() const;
    bool ShowEquip() const;
    int GetPowerDelta() const;
    bool CanAddPlayerToLineup() const;
    bool IsInLineup() const;
    bool CanBeSold();
    void AddPlayerToLineup();
    void RevertAddPlayerToLineup();
    void OnSellAnswered(bool confirmed);
    void Sell();
    void Merge();
    void TellScreen() const;

    Engine::Handle<PlayerCardWidget> m_cardWidget;
    Engine::Handle<Engine::SceneObject> m_soldWidget;
    Engine::Handle<Engine::SceneObject> m_mergeWidget;
    Engine::Vector3 m_spawnPosition{0};
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    ResourceCollection m_saleValue;
    bool m_sold = false;
};

/// Packs, resources, program points and passes show once revealed, and do nothing more.
class PackRevealItem final : public RevealItem {
public:
    void OnInit() override;
    void OnReveal() override;
    bool CanPressAfterReveal() override { return false; }
};

class ResourceRevealItem final : public RevealItem {
public:
    void OnInit() override;
    void OnReveal() override;
    bool CanPressAfterReveal() override { return false; }
};

class ProgramPointsRevealItem final : public RevealItem {
public:
    void OnInit() override;
    void OnReveal() override;
    bool CanPressAfterReveal() override { return false; }
};

class PowerPassRevealItem final : public RevealItem {
public:
    void OnInit() override;
    void OnReveal() override;
    bool CanPressAfterReveal() override { return false; }
};

/// Puts a texture of the texture manager, named by a variable between a prefix and a postfix, on its object's mesh.
class DD_SetTextureFromManager final : public KW::Frontend::UIDataDictionaryListener {
public:
    static void Describe(Engine::Type<DD_SetTextureFromManager>& type);
    void OnVariableUpdated(const Engine::Value& value) override;

private:
    std::string m_locationPrefix;
    std::string m_locationPostfix;
    Engine::Ref<Engine::Texture> m_defaultTex;
    Engine::Handle<Engine::Renderer> m_meshRenderer;
};

/// For animation events: plays a sound by id.
class PlayAnimationSound final : public Engine::Component {
public:
    static void Describe(Engine::Type<PlayAnimationSound>& type);
    void Play(const std::string& sound);
};

}  // namespace Brim
