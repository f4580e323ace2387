/*
 * Runs the items of a pack reveal's row: a slot makes the item for one reward, keeps it out of
 * view and shows it when the screen says so. A slot moves through Hidden, ReadyToReveal, Revealing
 * and Revealed, while the item created from its template does the type's own work in OnInit and
 * OnReveal. Player cards do the most: they read the roster, the blueprints and the working lineup,
 * and publish what the player may do through a data dictionary that the scene binds to. Lineup
 * changes go straight to the shared working lineup and are then reported to the screen, whereas a
 * sale is sent to the server as a transaction.
 */
#include "game/ui/reveal/RevealItems.h"

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Instantiate.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/audio/SoundManager2D.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/cards/lineups/TeamLineup.h"
#include "game/config/cards/CardParams.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/carddetail/BrimPlayerCardDialog.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/shell/dialogs/SellConfirmationDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eType = RewardsDefinition::Item::eType;
using eLesson = PlayerTutorial::eLesson;

namespace {

/// Far to the side, where an item waits to be revealed.
const Vector3 kOutOfSight{9999, 0, 0};

eLesson CurrentLesson() {
    // Without a tutorial manager the answer is None, so nothing that depends on a lesson is held
    // back.
    const auto tutorial = TutorialManager::Instance();
    return tutorial ? tutorial->CurrentLesson() : eLesson::None;
}

// May be empty, which is why callers ask WorkingLineupExists first, or a method that does so
// itself.
Ref<TeamLineup> WorkingLineup() { return PlayerData::GetTeamData()->WorkingLineup; }

}  // namespace

ENGINE_REGISTER(PackRevealItemParent);
ENGINE_REGISTER(RevealItem);
ENGINE_REGISTER(PlayerRevealItem);
ENGINE_REGISTER(PackRevealItem);
ENGINE_REGISTER(ResourceRevealItem);
ENGINE_REGISTER(ProgramPointsRevealItem);
ENGINE_REGISTER(PowerPassRevealItem);
ENGINE_REGISTER(DD_SetTextureFromManager);
ENGINE_REGISTER(PlayAnimationSound);

void PackRevealItemParent::Describe(Type<PackRevealItemParent>& type) {
    type.Field("m_largeHitbox", &PackRevealItemParent::m_largeHitbox)
        .Handler("OnPressed", &PackRevealItemParent::OnPressed);
}

// Changes no state here. The screen found among the parents decides what the tap means, and
// without one the tap is dropped.
void PackRevealItemParent::OnPressed() {
    if (const auto screen = GetComponentInParent<IRevealCardPresser>()) screen->OnCardPressed(this);
}

// The returned template must hold a component derived from RevealItem, because Init uses it
// without a check. A new reward type needs a case here, or its slot stays without an item.
std::string PackRevealItemParent::TemplatePath(eType type) {
    switch (type) {
        case eType::resource: return "Screens/PackReveal/PackRevealResource";
        case eType::player: return "Screens/PackReveal/PackRevealPlayer";
        case eType::pack: return "Screens/PackReveal/PackRevealPack";
        case eType::league_points: return "Screens/PackReveal/PackRevealLeaguePoints";
        case eType::program_points: return "Screens/PackReveal/PackRevealProgramPoints";
        case eType::power_pass: return "Screens/PackReveal/PackRevealPowerPass";
        case eType::squad_points: return "Screens/PackReveal/PackRevealSquadPoints";
        default: return {};
    }
}

void PackRevealItemParent::Init(const RewardsDefinition::Item& reward) {
    SetLargeHitboxVisible(false);
    State = EState::Hidden;
    const std::string path = TemplatePath(reward.m_type);
    // Item stays empty on this path. The slot can still go through all its states, since Reveal,
    // PressedAfterReveal and Refresh each test Item first.
    if (path.empty()) return Log::Error(Format("No pack reveal item set for {0}", EnumName(reward.m_type)));

    const Handle<SceneObject> item = Instantiate(Handle<SceneObject>(Assets::Load<SceneObject>(path)), GetTransform());
    item->GetTransform()->SetLocalPosition(Vector3(0));
    item->GetTransform()->SetSiblingIndex(0);
    // Activated before the item's Init, whose OnInit then hides the reward again in its own way:
    // most items deactivate their object, a player card moves aside.
    item->SetActive(true);
    Item = item->GetComponent<RevealItem>();
    Item->Init(reward);
}

void PackRevealItemParent::SetAsReadyToReveal() {
    SetLargeHitboxVisible(true);
    State = EState::ReadyToReveal;
}

// The state check lets one reveal begin per slot: a second tap, or a timer running out just after
// a tap, finds Revealing and gets false. The hitbox goes at the same time.
bool PackRevealItemParent::BeginReveal() {
    if (State != EState::ReadyToReveal) return false;
    SetLargeHitboxVisible(false);
    State = EState::Revealing;
    return true;
}

// Doesn't look at the current state, so it also completes a slot that never went through
// BeginReveal.
void PackRevealItemParent::Reveal() {
    State = EState::Revealed;
    if (Item) Item->OnReveal();
}

void PackRevealItemParent::PressedAfterReveal() {
    if (Item && Item->CanPressAfterReveal()) Item->OnPressAfterReveal();
}

void PackRevealItemParent::Refresh() {
    if (Item) Item->Refresh();
}

// On false the caller's item is left as it was, so the return value must be tested before using
// it.
bool PackRevealItemParent::TryGetPlayerItem(Ref<BrimPlayerItem>& item) const {
    const Handle<PlayerCardWidget> widget = GetComponentInChildren<PlayerCardWidget>(true);
    if (!widget || !widget->PlayerItem()) return false;
    item = widget->PlayerItem();
    return true;
}

void PackRevealItemParent::SetLargeHitboxVisible(bool visible) const {
    if (m_largeHitbox) m_largeHitbox->SetActive(visible);
}

void RevealItem::Describe(Type<RevealItem>& type) { type.Field("m_cardVFXPrefab", &RevealItem::m_cardVFXPrefab); }

// The reward is stored before OnInit runs, because the overrides read their ids and amounts from
// Item.
void RevealItem::Init(const RewardsDefinition::Item& reward) {
    Item = reward;
    HasBeenPressed = false;
    OnInit();
}

// The base ignores the reveal type and gives the effect set on the template, which may be empty.
// PlayerRevealItem overrides this to choose by card.
Ref<SceneObject> RevealItem::GetCardPrefab(PackData::eRevealType) { return m_cardVFXPrefab; }

// Does nothing on an object without a dictionary, so simple templates may leave it out.
void RevealItem::SetVariables(const Dictionary& values) const {
    if (const auto dd = GetComponent<UIDataDictionary>()) dd->SetVariables(values);
}

// The skin is looked up from the pack's id, so the template can show the right pack with no lookup
// of its own.
void PackRevealItem::OnInit() {
    GetSceneObject()->SetActive(false);
    SetVariables({{"def_id", Item.m_id}, {"skin", PackContextParams::GetSkin(Item.m_id)}, {"count", Item.m_num}});
}

void PackRevealItem::OnReveal() { GetSceneObject()->SetActive(true); }

void ResourceRevealItem::OnInit() {
    GetSceneObject()->SetActive(false);
    SetVariables({{"type", Value::From(Item.m_resourceType)}, {"value", Item.m_num}});
}

void ResourceRevealItem::OnReveal() { GetSceneObject()->SetActive(true); }

// Besides the amount, publishes the id of the seasonal program that is current when the item is
// made, not when it is revealed.
void ProgramPointsRevealItem::OnInit() {
    GetSceneObject()->SetActive(false);
    SetVariables({{"type", Value::From(Item.m_resourceType)},
                  {"value", Item.m_num},
                  {"program_id", PlayerData::GetSeasonalProgramData()->ProgramId()}});
}

void ProgramPointsRevealItem::OnReveal() { GetSceneObject()->SetActive(true); }

void PowerPassRevealItem::OnInit() { GetSceneObject()->SetActive(false); }

void PowerPassRevealItem::OnReveal() { GetSceneObject()->SetActive(true); }

void PlayerRevealItem::Describe(Type<PlayerRevealItem>& type) {
    type.Base<RevealItem>()
        .Field("m_cardWidget", &PlayerRevealItem::m_cardWidget)
        .Field("m_soldWidget", &PlayerRevealItem::m_soldWidget)
        .Field("m_mergeWidget", &PlayerRevealItem::m_mergeWidget)
        .Handler("SetLineupInclusion", &PlayerRevealItem::SetLineupInclusion)
        .Handler("QuickSellPlayer", &PlayerRevealItem::QuickSellPlayer)
        .Handler("Pressed", &PlayerRevealItem::Pressed);
}

void PlayerRevealItem::Pressed() {
    if (const auto slot = GetComponentInParent<PackRevealItemParent>()) slot->OnPressed();
}

void PlayerRevealItem::OnInit() {
    // The position must be read before the move below, as OnReveal puts the card back there.
    // Running OnInit again before the reveal would record the far-off position instead.
    m_spawnPosition = GetTransform()->LocalPosition();
    GetTransform()->SetLocalPosition(kOutOfSight);
    m_dd = GetComponent<UIDataDictionary>();
    // Blueprints are searched first, then the roster. If neither knows the id, PlayerItem stays
    // empty, and Refresh and the roster checks then do nothing or answer false.
    if (const Ref<BrimBlueprintItem> blueprint = PlayerData::GetBlueprints()->FindItem(Item.m_id)) {
        Set(blueprint);
        m_dd->SetVariables({{"show_equip", ShowEquip()}, {"is_blueprint", true}});
    } else {
        Set(PlayerData::GetRoster()->FindItem(Item.m_id));
        m_dd->SetVariable("show_equip", ShowEquip());
        // Without a working lineup the lineup and sale variables are not published here;
        // show_equip has already been set above on its own.
        if (WorkingLineupExists()) RefreshDD();
        m_dd->SetVariable("finished", false);
    }
    // Hidden until OnReveal, which brings the pip back for roster cards only.
    m_cardWidget->HideInfoPip();
}

// Also clears the sold and merged marks, so an item that is set again starts clean.
void PlayerRevealItem::Set(const Ref<BrimItem>& item) {
    PlayerItem = item;
    if (item) m_cardWidget->Init(item, false, true);
    if (m_soldWidget) m_soldWidget->SetActive(false);
    if (m_mergeWidget) m_mergeWidget->SetActive(false);
}

// Looks for an effect made for this very card: rarity, edition and item type give the upgrade
// params, their star count picks the card definition, and that names the prefab. For ball_pass, a
// definition naming Gold would load Reveals/BallPassPackCards/Gold. If any step finds nothing, the
// template's own effect is used.
Ref<SceneObject> PlayerRevealItem::GetCardPrefab(PackData::eRevealType revealType) {
    if (!PlayerItem) return m_cardVFXPrefab;
    const std::string folder =
        revealType == PackData::eRevealType::ball_pass ? "Reveals/BallPassPackCards/" : "Reveals/FootballPackCards/";
    // Card definitions are kept by layout family and star count, as the card widget finds them.
    const bool isNat = PlayerItem->ItemType() == BrimItem::eItemType::nat;
    const auto params =
        UpgradePlayerParams::Instance()->GetUpgradeParams(PlayerItem->m_rarity, PlayerItem->m_playerEdition, isNat);
    const auto definition =
        params ? CardParams::Instance()->GetCardDefinition(PlayerItem->m_card, params->m_numStars) : nullptr;
    // Existence is tested within the chosen folder, so a prefab present for only one of the two
    // reveal types falls back to the default in the other.
    if (definition && !definition->m_cardRevealPrefab.empty() &&
        Assets::Exists(folder + definition->m_cardRevealPrefab))
        return Assets::Load<SceneObject>(folder + definition->m_cardRevealPrefab);
    return m_cardVFXPrefab;
}

void PlayerRevealItem::OnReveal() {
    GetTransform()->SetLocalPosition(m_spawnPosition);
    if (RosterCard()) m_cardWidget->ShowInfoPip();
}

bool PlayerRevealItem::CanPressAfterReveal() { return PlayerItem.Is<BrimBlueprintItem>(); }

void PlayerRevealItem::OnPressAfterReveal() {
    // Over the reveal, on its own stack, as its cards' info pips open theirs.
    if (const auto blueprint = PlayerItem.As<BrimBlueprintItem>()) BrimPlayerCardDialog::ShowTapped(*this, blueprint);
}

Ref<BrimPlayerItem> PlayerRevealItem::RosterCard() const { return PlayerItem.As<BrimPlayerItem>(); }

bool PlayerRevealItem::WorkingLineupExists() { return static_cast<bool>(WorkingLineup()); }

// Equipping is offered only for a card that is still in the roster: draft picks, merged cards and
// cards sold here are excluded, as is every card during the OpenPack lesson.
bool PlayerRevealItem::ShowEquip() const {
    const Ref<BrimPlayerItem> card = RosterCard();
    if (!card || card->IsDraftPick || CurrentLesson() == eLesson::OpenPack ||
        PlayerData::Instance()->WasMerged(card->m_id))
        return false;
    return PlayerData::GetRoster()->FindItem(card->m_id) && !m_sold;
}

int PlayerRevealItem::GetPowerDelta() const {
    const Ref<BrimPlayerItem> card = RosterCard();
    // A card already placed counts as 0, since the gain is measured for bringing it in.
    if (!card || card->IsDraftPick || !WorkingLineupExists() || IsInLineup()) return 0;
    return WorkingLineup()->FindBestPowerDelta(*card);
}

bool PlayerRevealItem::CanAddPlayerToLineup() const {
    const Ref<BrimPlayerItem> card = RosterCard();
    return card && WorkingLineupExists() && WorkingLineup()->CanBeAdded(*card);
}

// Compares by id, not by object, and skips empty entries among the lineup's cards.
bool PlayerRevealItem::IsInLineup() const {
    const Ref<BrimPlayerItem> card = RosterCard();
    if (!card || !WorkingLineupExists()) return false;
    const auto cards = WorkingLineup()->GetAllPlayerItems();
    return std::ranges::any_of(cards, [&](const auto& placed) { return placed && placed->m_id == card->m_id; });
}

// More than a query: it also recomputes m_saleValue and publishes it as sell_reward. That happens
// before the type and lesson are tested, so a card that is not a base_card has its value published
// and still returns false.
bool PlayerRevealItem::CanBeSold() {
    const Ref<BrimPlayerItem> card = RosterCard();
    // A card sold here stays in the roster until the server's answer comes; it is not offered for sale again.
    if (!card || card->IsDraftPick || m_sold) return false;
    // Emptied first, so amounts from an earlier call can't remain in the value that is passed by
    // reference.
    m_saleValue = {};
    UpgradePlayerParams::Instance()->GetQuickSellValue(*card, m_saleValue);
    m_dd->SetVariable("sell_reward", Value::From(m_saleValue));
    return card->ItemType() == BrimItem::eItemType::base_card && CurrentLesson() == eLesson::None;
}

// Recomputes every variable that depends on roster, lineup or sale. Call it after changing any of
// these; the toggle methods below update only in_lineup themselves.
void PlayerRevealItem::RefreshDD() {
    m_dd->SetVariable("power_delta", GetPowerDelta());
    m_dd->SetVariable("valid_lineup_addition", CanAddPlayerToLineup());
    m_dd->SetVariable("in_lineup", IsInLineup());
    m_dd->SetVariable("can_be_sold", CanBeSold());
    m_dd->SetVariable("show_equip", ShowEquip());
}

void PlayerRevealItem::SetLineupInclusion() {
    if (!RosterCard()) return;
    if (IsInLineup()) {
        RevertAddPlayerToLineup();
    } else {
        AddPlayerToLineup();
    }
}

void PlayerRevealItem::AddPlayerToLineup() {
    if (!CanAddPlayerToLineup()) return;
    WorkingLineup()->ReplaceWeakest(*RosterCard());
    // Asked anew rather than set to true, so the button shows what the lineup really holds after
    // the replacement.
    m_dd->SetVariable("in_lineup", IsInLineup());
    TellScreen();
}

// Needs both a roster card and a working lineup, which it doesn't check. Its callers ask
// IsInLineup first, and that is false when either is absent.
void PlayerRevealItem::RevertAddPlayerToLineup() {
    WorkingLineup()->RevertAddition(*RosterCard());
    m_dd->SetVariable("in_lineup", IsInLineup());
    TellScreen();
}

void PlayerRevealItem::TellScreen() const {
    if (const auto screen = GetComponentInParent<IRevealRewardPlayers>()) screen->RefreshPlayers();
}

bool PlayerRevealItem::ValidShadowReplacement() const {
    const Ref<BrimPlayerItem> card = RosterCard();
    return card && !card->IsDraftPick;
}

// Fills a place only if a shadow player stands in the card's own role; a lineup with real cards in
// that role is left alone.
void PlayerRevealItem::TryReplaceShadowPlayer() {
    const Ref<BrimPlayerItem> card = RosterCard();
    if (card && WorkingLineupExists() && WorkingLineup()->ShadowPlayerExistsInRole(card->Role) &&
        CanAddPlayerToLineup())
        AddPlayerToLineup();
}

void PlayerRevealItem::QuickSellPlayer() {
    // This call also sets the m_saleValue that OnSellAnswered sends, so it has to come before the
    // dialog opens.
    if (!CanBeSold()) return;
    // The shared dialogs' stack lies over every reveal, whichever flow opened it.
    SellConfirmationDialog::Show({RosterCard()}, {this, &PlayerRevealItem::OnSellAnswered}, "overlay");
}

void PlayerRevealItem::OnSellAnswered(bool confirmed) {
    // The answer comes later through a callback, so the card is looked up again.
    if (!confirmed || !RosterCard()) return;
    const auto request =
        Make<KW::Server::GenericServerTransactionLogic>("sellPlayer", KW::Server::TransactionLogic::ORDER_DEPENDENT);
    request->AddData("item_id", RosterCard()->m_id);
    request->AddData("reward", m_saleValue);
    request->Submit();
    Sell();
    // Set before RefreshDD, which then publishes can_be_sold and show_equip as false although the
    // roster still has the card. CanBeSold now returns early and leaves m_saleValue untouched.
    m_sold = true;
    RefreshDD();
}

// Only the visible side of a sale and the lineup: it sends nothing to the server, so Refresh can
// use it for a card that has already gone.
void PlayerRevealItem::Sell() {
    m_cardWidget->HideInfoPip();
    if (m_soldWidget) m_soldWidget->SetActive(true);
    if (IsInLineup()) RevertAddPlayerToLineup();
}

void PlayerRevealItem::Merge() {
    m_cardWidget->HideInfoPip();
    if (m_mergeWidget) m_mergeWidget->SetActive(true);
}

// Brings the card in line with player data that may have changed since. A blueprint that has
// disappeared is shown as merged. A roster card that has disappeared is shown as merged if it was
// merged or is merging, and otherwise as sold.
void PlayerRevealItem::Refresh() {
    if (!PlayerItem) return;
    if (PlayerItem.Is<BrimBlueprintItem>()) {
        if (!PlayerData::GetBlueprints()->FindItem(PlayerItem->m_id)) Merge();
        return RefreshDD();
    }
    if (PlayerData::GetRoster()->FindItem(PlayerItem->m_id)) {
        m_cardWidget->RefreshStats();
        m_cardWidget->RefreshPip();
    } else if (!PlayerData::Instance()->WasMerged(PlayerItem->m_id) &&
               !PlayerData::Instance()->IsMerging(PlayerItem->m_id)) {
        Sell();
    } else {
        Merge();
    }
    RefreshDD();
}

// Only roster cards get the flag, matching OnInit, which sets finished to false for them and not
// for blueprints.
void PlayerRevealItem::PackRevealScreenFinished() {
    if (RosterCard()) m_dd->SetVariable("finished", true);
}

void DD_SetTextureFromManager::Describe(Type<DD_SetTextureFromManager>& type) {
    type.Base<UIDataDictionaryListener>()
        .Field("m_locationPrefix", &DD_SetTextureFromManager::m_locationPrefix)
        .Field("m_locationPostfix", &DD_SetTextureFromManager::m_locationPostfix)
        .Field("m_defaultTex", &DD_SetTextureFromManager::m_defaultTex);
}

// The location is prefix, value and postfix joined as they stand: with cards/, 12 and _big it is
// cards/12_big. Any separator must therefore be part of the prefix or postfix.
void DD_SetTextureFromManager::OnVariableUpdated(const Value& value) {
    m_meshRenderer = GetComponent<Renderer>();
    if (!m_meshRenderer) return;
    const auto onLoaded = [this,
                           renderer = m_meshRenderer](const Ref<KW::Frontend::TextureManager::ManagedTexture>& loaded) {
        // Loading may end after the renderer has gone, so the captured handle is tested again
        // before its material is touched.
        if (!renderer) return;
        const Ref<Texture> texture = loaded ? loaded->Texture : nullptr;
        // A failed load, or one without a texture, shows the default instead of keeping the
        // previous picture.
        renderer->OwnMaterial()->SetMainTexture(texture ? texture : m_defaultTex);
    };
    KW::Frontend::TextureManager::Instance()->Load(m_locationPrefix + value.ToString() + m_locationPostfix, {}, false,
                                                   {this, onLoaded});
}

void PlayAnimationSound::Describe(Type<PlayAnimationSound>& type) { type.Handler("Play", &PlayAnimationSound::Play); }

// Silent when there is no sound manager, so an animation can run without audio.
void PlayAnimationSound::Play(const std::string& sound) {
    if (const auto sounds = KW::Audio::SoundManager2D::Instance()) sounds->PlaySound(sound, true, false, false);
}

}  // namespace Brim
