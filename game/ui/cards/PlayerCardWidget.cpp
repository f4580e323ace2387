/*
 * Puts one card on a layout borrowed from a pool and keeps it fitted to the widget. The Init
 * methods store either an item or match stats, drop the other, and call Build, which picks the
 * matching build path; an inactive widget only remembers its card until OnEnable builds it. Each
 * path takes a layout, settles its animation and then passes values to the layout's data
 * dictionary through Show. An animated card may also borrow a renderer, which draws it elsewhere
 * and shows the picture here. LateUpdate refits the card, and OnDisable gives back everything
 * borrowed.
 */
#include "game/ui/cards/PlayerCardWidget.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Assert.h"
#include "framework/core/utils/SceneObjectUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/cards/PlayerCardEventBonusPip.h"
#include "game/ui/cards/PlayerCardInfoPip.h"
#include "game/ui/cards/PlayerCardLayout.h"
#include "game/ui/cards/PlayerCardPoolManager.h"
#include "game/ui/cards/PlayerCardRenderManager.h"
#include "game/ui/cards/PlayerCardRequirementsPip.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr float MAX_ANIM_START_DELAY = 1;

// Each call draws a new start delay between 0 and 1, so cards built together don't animate in
// step. BuildPlayer passes one result to both the layout and the match effect, which therefore
// share a delay.
Dictionary BasicInformation(const BrimItem& card) {
    return {{"player_image", HeadshotTexture(card.GetHeadshotId())},
            {"first_name", card.m_firstName},
            {"second_name", card.m_secondName},
            {"position", card.m_position},
            {"team", card.m_team},
            {"number", card.m_number},
            {"custom_text_0", card.m_customText0},
            {"custom_text_1", card.m_customText1},
            {"card_variant", card.m_cardVariant},
            {"card", card.m_card},
            {"def_id", card.m_defId},
            {"anim_start_delay", Random::Cosmetic().Range(0.0f, MAX_ANIM_START_DELAY)}};
}

// The player data is tested here because both lookups below go on to read the player's inventories
// from it.
bool IsFusingEnabled() { return ClientTweakParams::Instance()->m_enableBlueprintFusing && PlayerData::Instance(); }

/// The first of the player's blueprints that a card of that definition fuses with; none while fusing is off.
Ref<BrimBlueprintItem> BlueprintFor(const std::string& defId) {
    if (!IsFusingEnabled()) return nullptr;
    for (const auto& blueprint : PlayerData::GetBlueprints()->Items())
        if (std::ranges::count(blueprint->m_baseIds, defId) > 0) return blueprint;
    return nullptr;
}

bool OwnsBlueprintFor(const std::string& defId) { return BlueprintFor(defId) != nullptr; }

// The reverse of BlueprintFor: it starts from a blueprint and looks for a roster card whose
// definition is among the blueprint's base ids.
bool OwnsBaseCardFor(const BrimBlueprintItem& blueprint) {
    return IsFusingEnabled() && std::ranges::any_of(PlayerData::GetRoster()->Items(), [&](const auto& card) {
               return std::ranges::count(blueprint.m_baseIds, card->m_defId) > 0;
           });
}

}  // namespace

ENGINE_REGISTER(PlayerCardWidget);

void PlayerCardWidget::Describe(Type<PlayerCardWidget>& type) {
    type.Field("m_showInfoPip", &PlayerCardWidget::m_showInfoPip)
        .Field("m_showBlueprintAnimation", &PlayerCardWidget::m_showBlueprintAnimation)
        .Field("m_showAnimated", &PlayerCardWidget::m_showAnimated)
        .Field("m_showMatchingBlueprintFX", &PlayerCardWidget::m_showMatchingBlueprintFX)
        .Field("m_varient", &PlayerCardWidget::m_varient);
}

Ref<BrimItem> PlayerCardWidget::ResolveCard(const Value& data) {
    const auto* reward = data.Unbox<RewardsDefinition::Item>();
    if (!reward) return data.AsRef<BrimItem>();
    KW::Assert::TestFormat(reward->m_type == RewardsDefinition::Item::eType::player,
                           "PlayerCardWidget passed invalid player type {0}", reward->m_type);
    // The order gives an owned card precedence: the roster first, then the blueprints, and the
    // general definition only when the player has neither.
    Ref<BrimItem> card = PlayerData::GetRoster()->FindItem(reward->m_id);
    if (!card) card = PlayerData::GetBlueprints()->FindItem(reward->m_id);
    if (!card) card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(reward->m_id);
    KW::Assert::TestFormat(card != nullptr, "Failed to find a player with id {0}", reward->m_id);
    return card;
}

// Data that resolves to no card leaves the widget showing what it had.
void PlayerCardWidget::OnInitItem(int, const Value& data) {
    if (const Ref<BrimItem> card = ResolveCard(data)) Init(card);
}

void PlayerCardWidget::Init(const Ref<BrimItem>& item, bool isNew, bool initialiseWithBlueprint) {
    m_defId = item->m_defId;
    m_item = item;
    // Build looks at the stats first, so stats left from a match would hide the new item.
    m_stats = nullptr;
    m_isNew = isNew && IsActiveAndEnabled();
    m_initialiseWithBlueprint = initialiseWithBlueprint;
    Build();
}

void PlayerCardWidget::InitAsStyle(const Ref<BrimItem>& item, eLayoutVarient varient) {
    // Set before Init, because the variant is part of the layout's path. It stays in force for
    // later calls of Init.
    m_varient = varient;
    Init(item);
}

void PlayerCardWidget::Init(const Ref<PlayerStats>& playerStats) {
    m_defId = playerStats->m_defId;
    m_stats = playerStats;
    // With no item, PlayerItem is empty and RefreshStats leaves the match values alone.
    m_item = nullptr;
    Build();
}

// Nothing is rebuilt here, so the layout stays until the widget is disabled. Enabling it again
// then shows no card, as Build finds neither stats nor an item.
void PlayerCardWidget::Clear() {
    m_defId.clear();
    m_item = nullptr;
    m_stats = nullptr;
}

// Empty when the item is missing or of another kind; Build tells the kinds apart by this and by
// BlueprintItem.
Ref<BrimPlayerItem> PlayerCardWidget::PlayerItem() const { return m_item.As<BrimPlayerItem>(); }

Ref<BrimBlueprintItem> PlayerCardWidget::BlueprintItem() const { return m_item.As<BrimBlueprintItem>(); }

void PlayerCardWidget::Build() {
    if (!IsActiveAndEnabled()) return;
    if (m_stats) return BuildMatchPlayer(*m_stats);
    if (const Ref<BrimBlueprintItem> blueprint = BlueprintItem()) return BuildBlueprint(*blueprint);
    if (const Ref<BrimPlayerItem> player = PlayerItem()) BuildPlayer(player);
}

void PlayerCardWidget::BuildPlayer(const Ref<BrimPlayerItem>& player) {
    const bool isNat = player->ItemType() == BrimItem::eItemType::nat;
    // On failure no layout is held, and Show must not be called, since it uses the layout
    // unchecked.
    if (!CommonInit(player->m_rarity, player->m_playerEdition, player->m_level, player->m_card, isNat)) return;
    KW::Assert::TestFormat(m_infoPip != nullptr, "Failed to find info pip on card {0}", player->m_card);
    KW::Assert::TestFormat(m_requirementsPip != nullptr, "Failed to find requirements pip on card {0}", player->m_card);
    KW::Assert::TestFormat(m_bonusPip != nullptr, "Failed to find bonus pip on card {0}", player->m_card);
    // The flag is used up here, so building the same card again, for instance after the widget was
    // disabled, doesn't present it as new twice.
    if (m_infoPip) m_infoPip->Init(player, m_showInfoPip, std::exchange(m_isNew, false));
    if (m_requirementsPip) m_requirementsPip->RefreshPip(player, m_showInfoPip);
    if (m_bonusPip) m_bonusPip->Init(player, m_showInfoPip);
    const Dictionary basics = BasicInformation(*player);
    Show(basics);
    RefreshStats();
    const Ref<BrimBlueprintItem> blueprint = BlueprintFor(m_defId);
    // A blueprint must be owned, and both the widget's setting and the last item Init must allow
    // it. The level is hidden for definition ids that begin with "shadow_".
    Show({{"show_blueprint", m_showBlueprintAnimation && m_initialiseWithBlueprint && blueprint},
          {"show_level", !m_defId.starts_with("shadow_")},
          {"is_locked", player->IsLocked() || player->LockedByPlayer()}});
    if (blueprint && m_showBlueprintAnimation) ShowOnMatchEffect(basics, *blueprint);
}

// Only the foreground effect receives values. It is empty when CommonInit placed none, and then
// there is nothing to fill.
void PlayerCardWidget::ShowOnMatchEffect(const Dictionary& basics, const BrimBlueprintItem& blueprint) const {
    if (!m_blueprintForegroundFX) return;
    // What the effect shows is the card's, but with the blueprint's picture.
    const Dictionary shown = basics.Copy();
    shown.Set("player_image", HeadshotTexture(blueprint.GetHeadshotId()));
    for (const auto& data : m_blueprintForegroundFX->GetComponentsInChildren<KW::Frontend::UIDataDictionary>(true))
        for (const auto& [key, value] : shown) data->SetVariable(key, value);
}

void PlayerCardWidget::BuildBlueprint(const BrimBlueprintItem& blueprint) {
    const UpgradePlayerParams& upgrades = *UpgradePlayerParams::Instance();
    const auto params = upgrades.GetUpgradeParams(blueprint);
    const auto definition =
        params ? CardParams::Instance()->GetCardDefinition(blueprint.m_card, params->m_numTiers) : nullptr;
    // Season 1 adds nothing, while season 3 gives "Blueprints/basic_blueprint_S3"; TakeLayout then
    // appends the variant, as in "Blueprints/basic_blueprint_S3_thumb".
    const std::string season = blueprint.m_season == 1 ? "" : Format("_S{0}", blueprint.m_season);
    // Unlike CommonInit, this gives the layout back on every build, and before the check below, so
    // a blueprint without a definition leaves the widget empty.
    InitialiseRenderer();
    if (!definition || !TakeLayout("Blueprints/basic_blueprint" + season)) return;
    m_layout->Init(0, false, *params, *definition, m_showAnimated, 0);
    // Blueprints stand still: this stops the layout and takes no renderer.
    PrepareAnimations(false);
    Show(BasicInformation(blueprint));
    // The maximum is the power worked out for this blueprint at its highest level, to set beside
    // its present total.
    Show({{"is_locked", false},
          {"has_matching_basecard", m_showMatchingBlueprintFX && OwnsBaseCardFor(blueprint)},
          {"power", blueprint.TotalPower},
          {"max_power", upgrades.CalculatePower(blueprint, blueprint.MaxLevel()).Total()}});
}

void PlayerCardWidget::BuildMatchPlayer(const PlayerStats& stats) {
    if (!CommonInit(stats.m_rarity, stats.m_playerEdition, stats.m_level, stats.m_card, stats.m_isNat)) return;
    // A pooled layout may still carry the marks of the card it showed before, so all three pips
    // are switched off explicitly.
    HideInfoPip();
    if (m_requirementsPip) m_requirementsPip->RefreshPip(nullptr, false);
    if (m_bonusPip) m_bonusPip->Init(nullptr, false);
    // The lock and blueprint flags are sent although they are false, because the layout keeps
    // whatever it was last given. Levels are stored from 0 and shown from 1, so a stored 4 reads
    // as 5.
    Show({{"is_locked", false},
          {"player_image", HeadshotTexture(stats.GetHeadshotId())},
          {"first_name", stats.m_firstName},
          {"second_name", stats.m_lastName},
          {"power", stats.Power},
          {"max_power", stats.m_maxPower},
          {"position", stats.m_role},
          {"team", stats.m_defTeam},
          {"number", stats.m_playerNumber},
          {"level", stats.m_level + 1},
          {"custom_text_0", stats.m_customText0},
          {"custom_text_1", stats.m_customText1},
          {"card_variant", stats.m_cardVariant},
          {"show_blueprint", false},
          {"card", stats.m_card},
          {"def_id", stats.m_defId}});
}

// Shared by roster cards and match players. It finds the design, keeps or swaps the layout and
// prepares the animation; the caller then fills in the values. Returns false, with no layout held,
// when there is no definition or the pool supplies no layout.
bool PlayerCardWidget::CommonInit(BrimItem::eRarity rarity, int edition, int level, const std::string& card,
                                  bool isNat) {
    const auto params = UpgradePlayerParams::Instance()->GetUpgradeParams(rarity, edition, isNat);
    const auto definition = params ? CardParams::Instance()->GetCardDefinition(card, params->m_numStars) : nullptr;
    KW::Assert::TestFormat(definition != nullptr, "Failed to find card definition for {0}", m_defId);
    // A design named "base" becomes "base_nat" for a nat card, and "base_nat_thumb" once the thumb
    // suffix is added.
    const std::string layout = definition ? definition->m_layout + (isNat ? "_nat" : "") : std::string();
    // A card built again in the same design keeps its layout, on which only what differs is then set, unless the layout
    // plays: one taken again starts its animations afresh.
    const bool keepsLayout = m_layout && !m_isAnimating && m_layoutPath == layout + VarientSuffix();
    // The decision to keep the layout is made before this, because giving it back clears the path
    // being compared. The effects are placed at holders inside the layout, so they go back before
    // it does.
    GiveBackRendererAndEffects();
    if (!keepsLayout) GiveBackLayout();
    if (!definition || !(keepsLayout || TakeLayout(layout))) return false;

    m_layout->Init(params->GetTier(level), params->IsTierUpgrade(level), *params, *definition, m_showAnimated, level);
    // Rarity is only the first condition: PrepareAnimations also requires a layout that can
    // animate and a widget that allows it.
    PrepareAnimations(rarity >= CardParams::Instance()->m_minAnimatedRarity);
    if (m_showBlueprintAnimation && OwnsBlueprintFor(m_defId)) ShowBlueprintAnimation();
    return true;
}

// Gives "" for full and "_thumb" for thumb. The same suffix goes into the request to the pool and
// into m_layoutPath, so a change of variant counts as a different layout.
std::string PlayerCardWidget::VarientSuffix() const {
    return m_varient == eLayoutVarient::full ? "" : "_" + EnumName(m_varient);
}

bool PlayerCardWidget::TakeLayout(const std::string& name) {
    // Passing the last layout held lets the pool prefer the one that still shows this card's
    // values. On failure the members are left as they were, so callers give back the old layout
    // first.
    const Handle<SceneObject> instance =
        PlayerCardPoolManager::Instance()->FindOrInstantiate(name + VarientSuffix(), GetTransform(), m_lastLayout);
    if (!instance) return false;
    m_layout = instance->GetComponent<PlayerCardLayout>();
    m_layoutPath = name + VarientSuffix();
    m_lastLayout = instance;
    m_infoPip = instance->GetComponentInChildren<PlayerCardInfoPip>(true);
    m_requirementsPip = instance->GetComponentInChildren<PlayerCardRequirementsPip>(true);
    m_bonusPip = instance->GetComponentInChildren<PlayerCardEventBonusPip>(true);
    // Whatever the screen puts inside the widget goes over the card.
    instance->GetTransform()->SetAsFirstSibling();
    // Fitted at once, so the card doesn't wait for LateUpdate to get its size.
    FitLayout();
    return true;
}

void PlayerCardWidget::OnEnable() {
    Build();
    // Read after Build, because PrepareAnimations resets the flag and sets it again only if it
    // could not take a renderer during that build.
    if (std::exchange(m_pendingCreateRenderer, false)) TakeRenderer();
}

void PlayerCardWidget::InitialiseRenderer() {
    GiveBackRendererAndEffects();
    GiveBackLayout();
}

void PlayerCardWidget::GiveBackRendererAndEffects() {
    // The member is emptied before the call, here and for the effects below, so nothing is given
    // back twice.
    if (const auto held = std::exchange(m_renderer, nullptr)) held->ReturnToPool();
    const Handle<PlayerCardPoolManager> pool = PlayerCardPoolManager::Instance();
    for (Handle<SceneObject>* effect : {&m_blueprintForegroundFX, &m_blueprintBackgroundFX}) {
        if (const Handle<SceneObject> held = std::exchange(*effect, nullptr); held && pool)
            pool->ReturnToPool(held, true);
    }
}

// The pips belong to the layout and are forgotten with it; otherwise a later RefreshPip could
// change a card that another widget now shows. m_lastLayout is kept on purpose, as a hint for the
// next TakeLayout.
void PlayerCardWidget::GiveBackLayout() {
    m_infoPip = nullptr;
    m_requirementsPip = nullptr;
    m_bonusPip = nullptr;
    m_layoutPath.clear();
    const Handle<PlayerCardPoolManager> pool = PlayerCardPoolManager::Instance();
    if (const auto held = std::exchange(m_layout, nullptr)) {
        if (pool) pool->ReturnToPool(held->GetSceneObject(), false);
    } else if (std::exchange(m_initialiseRenderer, false)) {
        DestroyPlaceholders();
    }
}

void PlayerCardWidget::DestroyPlaceholders() const {
    // A template may hold a card of its own to show where the real one goes. What else it puts inside the widget, such
    // as the button that opens the card or a mark over it, belongs to the screen and stays.
    for (const Handle<Transform>& child : GetTransform()->Children())
        if (child->GetComponent<PlayerCardLayout>()) child->GetSceneObject()->Destroy();
}

void PlayerCardWidget::FitLayout() const {
    if (!m_layout) return;
    RectTransform& layout = *m_layout->GetComponent<RectTransform>();
    const Vector2 room = GetTransform().As<RectTransform>()->GetRect().Size() / layout.GetRect().Size();
    // The smaller ratio keeps the whole card inside. A layout of 400 by 500 in a widget of 200 by
    // 300 has ratios 0.5 and 0.6, so it is scaled by 0.5.
    const float scale = std::min(room.x, room.y);
    // A rendered card stays at its own size in front of the renderer's camera; its picture takes its place here.
    if (m_renderer && m_renderer->Card() == m_layout->GetTransform()) return m_renderer->FitImage(scale);
    layout.SetLocalScale(Vector3(scale));
    // The layout comes from the pool at the widget's pivot, which a widget anchored to an edge has on that edge; the
    // card stands in the middle of the widget however it is anchored.
    const Vector2 middle = GetTransform().As<RectTransform>()->GetRect().Center() - layout.GetRect().Center() * scale;
    // If the widget's centre lies at x 100 from its pivot and the layout's at 40, a scale of 0.5
    // puts the layout at 100 - 20 = 80.
    layout.SetLocalPosition({middle, 0});
}

void PlayerCardWidget::PrepareAnimations(bool isCardAnimated) {
    m_isAnimating = isCardAnimated && m_layout->IsAnimated() && m_showAnimated;
    // Cleared first, so that a request left by an earlier animated card can't give a renderer to a
    // still one.
    m_pendingCreateRenderer = false;
    if (!m_isAnimating) return m_layout->Stop();
    // While the object is inactive in the hierarchy the renderer is only noted as wanted, and
    // OnEnable takes it.
    if (GetSceneObject()->ActiveInHierarchy() && m_layout)
        TakeRenderer();
    else
        m_pendingCreateRenderer = true;
    m_layout->Play();
}

void PlayerCardWidget::TakeRenderer() {
    const Handle<PlayerCardRenderManager> manager = PlayerCardRenderManager::Instance();
    // Without a free renderer the layout plays where it is.
    if (manager && m_layout) m_renderer = manager->Render(m_layout->GetSceneObject());
}

// Needs a held layout, since the effects go to its children "BP_Match_FX_Foreground" and
// "BP_Match_FX_Background". The foreground effect differs by variant; one background effect serves
// them all.
void PlayerCardWidget::ShowBlueprintAnimation() {
    const auto place = [this](const std::string& effect, const std::string& side) {
        const Handle<Transform> holder =
            KW::SceneObjectUtils::FindChildTransform(m_layout->GetTransform(), "BP_Match_FX_" + side, true);
        return PlayerCardPoolManager::Instance()->FindOrInstantiateBlueprintFx(effect, holder);
    };
    m_blueprintForegroundFX = place("Animations/UI/Blueprints/Blueprint_Match_FX" + VarientSuffix(), "Foreground");
    m_blueprintBackgroundFX = place("CardLayouts/Blueprints/Blueprint_Match_FX_Shine", "Background");
}

void PlayerCardWidget::Show(const Dictionary& values) const {
    KW::Frontend::UIDataDictionary& shown = m_layout->DataDictionary();
    for (const auto& [key, value] : values) {
        // Its binders show only what they are given, and a layout from the pool still shows what it was last given;
        // but a headshot may have been let go of meanwhile, and is asked for again.
        if (key == "player_image")
            shown.SetVariable(key, value);
        else
            shown.SetVariableIfChanged(key, value);
    }
}

// Can be called on its own after an upgrade to update the numbers without a rebuild. It does
// nothing for a match player or while no layout is held.
void PlayerCardWidget::RefreshStats() const {
    const Ref<BrimPlayerItem> player = PlayerItem();
    if (!player || !m_layout) return;
    Show({{"power", player->TotalPower},
          {"max_power", player->m_maxPower},
          {"level", player->m_level + 1},
          {"tier", player->GetTier()},
          {"max_level", player->GetNumUpgrades()},
          {"is_max_level", player->IsMaxLevel()}});
}

// Pips are empty while no layout is held. After Clear or for a match player the item passed on is
// null, which switches the requirements pip off.
void PlayerCardWidget::RefreshPip() const {
    if (m_infoPip) m_infoPip->RefreshPip();
    if (m_requirementsPip) m_requirementsPip->RefreshPip(PlayerItem(), m_showInfoPip);
    if (m_bonusPip) m_bonusPip->Init(PlayerItem(), m_showInfoPip);
}

void PlayerCardWidget::ShowInfoPip() const {
    if (m_infoPip) m_infoPip->ShowPip();
}

void PlayerCardWidget::HideInfoPip() const {
    if (m_infoPip) m_infoPip->HidePip();
}

// This and the two methods below pass straight to the layout, so calls made while none is held are
// dropped, not remembered.
void PlayerCardWidget::ShowUpgrade(int powerIncrease, int levelIncrease, bool isTier) const {
    if (m_layout) m_layout->ShowUpgrade(powerIncrease, levelIncrease, isTier);
}

void PlayerCardWidget::HideUpgrade() const {
    if (m_layout) m_layout->HideUpgrade();
}

void PlayerCardWidget::PlayUpgrade() const {
    if (m_layout) m_layout->PlayUpgrade();
}

}  // namespace Brim
