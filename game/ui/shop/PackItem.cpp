/*
 * Binds one pack to a shop tile: it writes the pack's texts, price, limits and state into the
 * tile's data dictionary and runs the purchase. Init stores the pack, refreshes the tile and
 * subscribes to pack updates; after that, updates and a countdown to the pack's next start or
 * finish time call Refresh again. The buy handlers check the cost and end in BuyPack(bool,
 * Callback), which hands the purchase to RevealController and moves a granted pack's tile to the
 * next copy. OnDisable ends both the subscription and the countdown.
 */
#include "game/ui/shop/PackItem.h"

#include "engine/assets/Assets.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/SystemInfo.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/device/Device.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/packs/RequestedPackCache.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/tutorial/TutorialMaskTarget.h"
#include "game/ui/reveal/RevealController.h"
#include "game/ui/shell/payloads/PackStateData.h"
#include "game/ui/shell/spending/CantAffordDialogs.h"
#include "game/ui/shell/spending/SpendConfirmationDialog.h"
#include "game/ui/shop/ShopScreen.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// Being granted is a matter of the object's dynamic type, not of a field, so a granted pack stays
// one even after its copy has left the player's list.
bool IsRewarded(const PackData& pack) { return dynamic_cast<const RewardedPackData*>(&pack) != nullptr; }

// Counts by m_defId, so copies with different m_id values add up.
int HeldCopies(const PackData& pack) { return PlayerData::GetPacksData()->GetNumRewardedPacks(pack.m_defId); }

/// Only the shop's own list and the granted packs make a pack current; the cache of requested packs only describes it.
bool IsKnownOnlyFromCache(const PackData& pack) {
    if (PackParams::IsTutorialPack(pack.m_id)) return false;
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    // Compares m_defId rather than m_id: another offer or granted copy of the same pack is enough
    // to make it current.
    const auto matches = [&](const auto& other) { return other->m_defId == pack.m_defId; };
    if (std::ranges::any_of(packs.Packs(), matches) || std::ranges::any_of(packs.RewardedPacks(), matches))
        return false;
    return PlayerData::GetRequestedPackCache()->HasPack(pack.m_defId);
}

bool ScreenHasFocus(const Component& tile) {
    // A tile that sits under no screen counts as unfocused.
    const auto screen = tile.GetComponentInParent<FEScreen>(true);
    return screen && screen->HasFocus();
}

}  // namespace

ENGINE_REGISTER(PackItem);

void DDRewardEntries::Describe(Type<DDRewardEntries>& type) {
    type.Field("m_id", &DDRewardEntries::m_id)
        .Field("m_filterType", &DDRewardEntries::m_filterType)
        .Field("m_types", &DDRewardEntries::m_types);
}

std::vector<RewardsDefinition::Item> DDRewardEntries::Filter(const RewardsDefinition& rewards) const {
    std::vector<RewardsDefinition::Item> items;
    for (const auto& item : rewards.m_items) {
        const bool isListed = std::ranges::count(m_types, item.m_type) > 0;
        // Accept keeps the listed types and the other filter keeps the rest. With m_types holding
        // only A and items A, B, A, Accept gives A, A and the other gives B. An empty m_types
        // therefore gives nothing under Accept and everything otherwise. The order of the items is
        // kept.
        if (isListed == (m_filterType == eFilterType::Accept)) items.push_back(item);
    }
    return items;
}

std::vector<Dictionary> PackContentLines(const PackData& pack) {
    std::vector<Dictionary> lines = pack.m_itemInfo;
    if (pack.m_numCards <= 0) return lines;
    for (Dictionary& line : lines) {
        // The label is set on a copy of the line, so that the pack's own m_itemInfo is not the one
        // written to. With m_numCards 5, a line whose id contains "player" in any letter case gets
        // the label "x5"; ids that are not text are passed over.
        line = line.Copy();
        const Value id = line.Get("id");
        if (id.IsText() && ContainsIgnoreCase(id.AsText(), "player"))
            line.Set("label", "x" + std::to_string(pack.m_numCards));
    }
    return lines;
}

void PackItem::Describe(Type<PackItem>& type) {
    // BuyPack has three overloads; the cast binds the one without arguments, which asks for
    // confirmation when there is a cost.
    type.Field("m_rewardEntries", &PackItem::m_rewardEntries)
        .Field("m_enableInfoDialog", &PackItem::m_enableInfoDialog)
        .Handler("BuyPack", static_cast<void (PackItem::*)()>(&PackItem::BuyPack))
        .Handler("BuyWithDuelCurrency", &PackItem::BuyWithDuelCurrency)
        .Handler("OpenPackInfoModal", &PackItem::OpenPackInfoModal);
}

UIDataDictionary& PackItem::DD() const { return *GetComponent<UIDataDictionary>(); }

// May be called again on a live tile, as BuyPack does for the next granted copy. A null pack makes
// Refresh return at once, so the dictionary keeps its earlier values.
void PackItem::Init(const Ref<PackData>& pack) {
    m_pack = pack;
    if (m_pack) TutorialMaskTarget::NameUnder(*this, m_pack->m_id);
    Refresh(true);
    Subscribe();
}

void PackItem::OnInitItem(int /*index*/, const Value& data) { Init(data.AsRef<PackData>()); }

void PackItem::Subscribe() {
    const auto packs = PlayerData::GetPacksData();
    // Removing first keeps a single subscription per tile, however often Init runs; otherwise each
    // Init would add one more Refresh per update.
    packs->m_packsUpdated.Remove(this);
    packs->m_packsUpdated.Add(this, [this] { Refresh(false); });
}

void PackItem::OnDisable() {
    // PlayerData may already be gone when the tile is disabled, hence the test before its packs
    // are reached.
    if (PlayerData::Instance()) PlayerData::GetPacksData()->m_packsUpdated.Remove(this);
    m_countdown.Stop();
}

int PackItem::NumFree() const {
    const int held = HeldCopies(*m_pack);
    // Granted copies take precedence over the purchase limit. Holding 3 gives 3; holding none,
    // with a maximum of 5 and 2 purchases made, gives 5 - 2 = 3.
    return held > 0 ? held : m_pack->m_maxPurchases - m_pack->m_purchases;
}

void PackItem::Refresh(bool initial) {
    if (!m_pack) return;
    const PackData& pack = *m_pack;
    UIDataDictionary& dd = DD();
    const auto scheduleType = pack.GetScheduleType();
    dd.SetVariables({{"name", pack.m_name},
                     {"skin", pack.m_skin},
                     {"skin_type", pack.m_skinType},
                     {"detailed_skin_type", pack.m_skinType},
                     {"type", scheduleType},
                     {"is_limited_time", scheduleType == PackData::eScheduleType::TIMED},
                     {"start_ts", pack.m_startTs},
                     {"finish_ts", pack.m_finishTs},
                     {"id", pack.m_id},
                     {"def_id", pack.m_defId}});
    // Item lines and limits are written on the first fill or while the screen has focus. A refresh
    // in the background leaves the earlier ones in place.
    WriteItemLines(initial || ScreenHasFocus(*this));

    const bool hasDual = pack.HasDuelCurrency();
    dd.SetVariable("has_dual_currency", hasDual);
    // The dual currency type comes from the first cost item, so such a pack needs at least one.
    // The cost is written here as well because WritePrice gives an IAP pack only its price.
    if (hasDual) {
        dd.SetVariables(
            {{"dual_currency_type", pack.m_cost.m_items.at(0).m_resourceType}, {"cost", Value::From(pack.m_cost)}});
    }
    dd.SetVariable("show_example_players", !pack.IsCarousel() && pack.m_offerPopupRewards.ContainsItemType(
                                                                     RewardsDefinition::Item::eType::player));
    WriteValueBadge(pack, dd);
    WritePrice();
    WriteTexts();
    // Each configured filter publishes its own list of rewards, under the name in its m_id.
    for (const DDRewardEntries& entries : m_rewardEntries)
        dd.SetVariable(entries.m_id, entries.Filter(pack.m_offerPopupRewards));
    // Comes after the other values so that a customisation key can replace any of them; only the
    // state is written later.
    WriteCustomisation();
    // Ends the previous wait before WriteState can start another, so that a changed pack or time
    // leaves no old countdown behind. If WriteStateToDD declines, no new one starts.
    m_countdown.Stop();
    if (WriteStateToDD()) WriteState();
}

void PackItem::WriteItemLines(bool isFocused) const {
    const PackData& pack = *m_pack;
    const std::vector<Dictionary> lines = PackContentLines(pack);
    if (!isFocused) return;

    // A granted copy in hand is not subject to the shop's limits, so is_limited_stock turns false
    // and max_purchases 0 for it.
    const bool heldAsReward = IsRewarded(pack) && HeldCopies(pack) > 0;
    const PlayerPacksData& packs = *PlayerData::GetPacksData();
    const auto highlighted = packs.GetHighlightedPack();
    DD().SetVariables({{"item_info", lines},
                       {"num_items", pack.m_numItems},
                       {"num_cards", pack.m_numCards},
                       {"odds_pages", Value::From(pack.m_oddsPages)},
                       {"show_odds", false},
                       {"background", "Background"},
                       {"is_limited_stock", (pack.m_totalStock > 0 || pack.m_maxPurchases > 0) && !heldAsReward},
                       {"total_stock", pack.m_totalStock},
                       {"stock_remaining", pack.m_totalStock - pack.m_boughtStock},
                       {"max_purchases", heldAsReward ? 0 : pack.m_maxPurchases},
                       {"has_max_purchases", pack.m_maxPurchases > 0},
                       {"available_purchases", pack.m_maxPurchases - pack.m_purchases},
                       {"purchase_type", pack.PurchaseType},
                       {"is_highlighted", pack.IsFree() || (highlighted && highlighted->m_id == pack.m_id)},
                       {"has_new_pack", pack.IsNew},
                       {"tile_type", pack.m_tileType}});
}

void PackItem::WriteValueBadge(const PackData& pack, UIDataDictionary& dd) {
    if (pack.m_value.empty()) return dd.SetVariable("value_type", "none");
    // m_value holds either a product's id or a number, and the product is tried first. A product
    // with a real price of 20 against a pack at 5 gives a multiplier of 4 and shows the product's
    // price struck through. A pack without a real price gets 0, which avoids the division.
    if (const auto product = ClientLink::FindProduct(pack.m_value)) {
        const double multiplier = pack.RealPrice() > 0 ? product->RealPrice / pack.RealPrice() : 0;
        return dd.SetVariables({{"strikethrough_price", product->LocalisedPrice},
                                {"value_type", "strikethrough"},
                                {"value_multiplier", static_cast<float>(RoundToInt(multiplier))}});
    }
    const std::optional<Value> number = Json::Parse(pack.m_value);
    if (!number || !number->IsNumber()) return dd.SetVariable("value_type", "none");
    // Here m_value is a multiplier on the first cost item: "2.5" with an amount of 100 gives 250
    // as the struck-through price. The product is rounded to a whole number before it is
    // formatted.
    const std::string before =
        pack.m_cost.m_items.empty()
            ? "0"
            : KW::StringUtils::GetNiceNumber(RoundToInt(pack.m_cost.m_items.front().m_amount * number->ToDouble()));
    dd.SetVariables(
        {{"value_multiplier", pack.m_value}, {"value_type", "strikethrough"}, {"strikethrough_price", before}});
}

// The first case that fits wins: tutorial pack, free pack, then a paid one. A tutorial pack thus
// shows as free with one copy, whatever its own cost or limits say.
void PackItem::WritePrice() const {
    const PackData& pack = *m_pack;
    UIDataDictionary& dd = DD();
    if (PackParams::IsTutorialPack(pack.m_id))
        return dd.SetVariables({{"is_free", true}, {"banner_state", "Free"}, {"num_free", 1}});
    if (pack.IsFree()) {
        return dd.SetVariables(
            {{"is_free", true}, {"banner_state", "Free"}, {"num_free", NumFree()}, {"button_cta_state", "Free"}});
    }
    if (pack.IsIAP())
        dd.SetVariable("price", pack.LocalisedPrice());
    else
        dd.SetVariable("cost", Value::From(pack.m_cost));
    const char* banner = pack.IsNew ? "New" : "None";
    dd.SetVariables({{"is_free", false}, {"banner_state", banner}, {"button_cta_state", banner}});
}

void PackItem::WriteTexts() const {
    const std::string& defId = m_pack->m_defId;
    const std::string subheader = "TEXT_PackSubheader_" + defId;
    const std::string description = "TEXT_PackDescription_" + defId;
    const std::string popup = "TEXT_OfferPopupDescription_" + defId;
    // The subheader falls back to a default key, and the popup text to the description key. For
    // the pack "P", a missing "TEXT_OfferPopupDescription_P" gives "TEXT_PackDescription_P".
    DD().SetVariables({{"subheader", Localization::Exists(subheader) ? Localization::Get(subheader)
                                                                     : std::string("TEXT_PackSubheader_default")},
                       {"description", description},
                       {"popup_description", Localization::Exists(popup) ? popup : description}});
}

void PackItem::WriteCustomisation() {
    const Dictionary& own = m_pack->m_customisation;
    // A pack that lacks this key leaves the flag as it stands; OpenPackInfoModal reads it.
    if (own.Has("enable_info_dialog")) m_enableInfoDialog = own.At("enable_info_dialog").ToBool();
    UIDataDictionary& dd = DD();
    // Defaults go in first so that the pack's own entries overwrite them: defaults a=1, b=2 with
    // own b=3 end as a=1, b=3.
    for (const auto& [key, value] : PackParams::Instance()->m_defaultPackCustomisation.m_dictionary)
        dd.SetVariable(key, value);
    for (const auto& [key, value] : own) dd.SetVariable(key, value);
}

void PackItem::WriteState() {
    const PackData& pack = *m_pack;
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    const bool isCached = PlayerData::GetRequestedPackCache()->HasPack(pack.m_defId);
    // Looks for this very copy by m_id, unlike HeldCopies. A granted pack whose copy is used up is
    // collected, even if others with the same m_defId remain.
    const auto isHeld = [&] {
        const auto& rewarded = PlayerData::GetPacksData()->RewardedPacks();
        return std::ranges::any_of(rewarded, [&](const auto& other) { return other->m_id == pack.m_id; });
    };
    std::string state;
    // The order decides when several cases hold: a sold-out pack past its finish time reads
    // SOLD_OUT, not FINISHED. The last two branches also start the wait for the next change.
    if (IsRewarded(pack) && !isHeld()) {
        state = "ALL_COLLECTED";
    } else if (pack.IsLimitedStockAndSoldOut()) {
        state = "SOLD_OUT";
    } else if (pack.IsLimitedPurchasesAndSoldOut()) {
        state = "MAX_PURCHASED";
    } else if (IsKnownOnlyFromCache(pack) || (now >= pack.m_finishTs && isCached)) {
        state = "UNAVAILABLE";
    } else if (now >= pack.m_finishTs) {
        // Both time limits count as reached on the exact second. For start 100 and finish 200, a
        // time of 50 is LEAD_UP, 100 is ACTIVE and 200 is FINISHED.
        state = "FINISHED";
    } else if (now >= pack.m_startTs) {
        state = "ACTIVE";
        m_countdown = StartRoutine(RefreshAt(pack.m_finishTs));
    } else {
        state = "LEAD_UP";
        m_countdown = StartRoutine(RefreshAt(pack.m_startTs));
    }
    DD().SetVariable("state", state);
}

Routine PackItem::RefreshAt(double time) {
    // The wait is the gap between the target and the synced clock. The Refresh after it works out
    // the state anew and, if that is ACTIVE, starts the next countdown, to the finish time.
    co_await WaitRealSeconds(time - KW::SyncedTime::GetCurrentTimeInSeconds());
    Refresh(false);
}

bool PackItem::CanAfford() const { return PlayerData::GetResources()->CanAfford(m_pack->m_cost); }

void PackItem::BuyPack() {
    // With no cost amounts there is nothing to afford or confirm, so both dialogs are skipped.
    if (!m_pack->m_cost.HasAnyAmount()) return BuyPack(Callback<bool>());
    if (!CanAfford()) return CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", m_pack->m_cost);
    SpendConfirmationDialog::Show("TEXT_ConfirmBuyPack", m_pack->m_cost, {this, [this](bool confirmed) {
                                                                              if (confirmed) BuyPack(Callback<bool>());
                                                                          }});
}

void PackItem::BuyWithDuelCurrency() {
    if (!CanAfford()) return CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", m_pack->m_cost);
    // Goes straight to the purchase without a confirmation dialog. The true also makes an IAP pack
    // use the resource-based controller.
    BuyPack(true, {});
}

void PackItem::BuyPack(Callback<bool> callback) {
    // Checked here too because callers can reach this overload without the dialog. When the player
    // can't afford the pack, the callback gets false and no purchase begins.
    if (!m_pack->IsIAP() && !m_pack->IsFree() && !CanAfford()) {
        CantAffordGotoShopDialog::Show("TEXT_CantAffordPackBody", m_pack->m_cost);
        if (callback) callback(false);
        return;
    }
    BuyPack(false, std::move(callback));
}

void PackItem::BuyPack(bool useDuelCurrency, Callback<bool> callback) {
    KW::CoreAnalytics::Log("packs_view");
    // Holds on to the bought pack, since Init below replaces m_pack while the later lines still
    // need the old one.
    const Ref<PackData> bought = m_pack;
    const auto reveal = RevealController::Instance();
    if (reveal->Init(GetPurchaseRewardsController(useDuelCurrency), bought, callback))
        reveal->Purchase(PackParams::IsTutorialPack(bought->m_id), true, ScreenStack());
    if (IsRewarded(*bought)) {
        const PlayerPacksData& packs = *PlayerData::GetPacksData();
        for (const auto& copy : packs.RewardedPacks()) {
            // After buying copy 1 of a granted pack, the tile moves to copy 2 if it is held; with
            // no other copy it stays on the bought one. The break stops at the first match, or
            // Init would run again for every further copy.
            if (copy->m_defId == bought->m_defId && copy->m_id != bought->m_id) {
                Init(copy);
                break;
            }
        }
    }
    ShopScreen::InitialTab() = bought->Tab();
    // The reveal loads many cards at once; a small device makes room for them first.
    if (ClientTweakParams::Instance()->m_lowMemoryFlushBeforePackReveal && KW::Device::Instance().IsLowMemoryDevice()) {
        Assets::UnloadUnused();
        ReturnFreeHeap();
    }
}

Ref<IPurchaseRewardsController> PackItem::GetPurchaseRewardsController(bool useDuelCurrency) const {
    // An IAP pack goes through the IAP controller unless the player chose to pay with the dual
    // currency.
    if (!m_pack->IsIAP() || useDuelCurrency) return Make<PackPurchaseRewardsController>(m_pack);
    return Make<IAPRewardsController>(*m_pack);
}

std::string PackItem::ScreenStack() const {
    const auto screen = GetComponentInParent<FEScreen>(true);
    // A tile outside any screen yields an empty stack name instead of failing.
    return screen ? screen->StackName() : std::string();
}

void PackItem::OpenPackInfoModal() {
    if (!m_enableInfoDialog) return;
    const auto screen = GetComponentInParent<FEScreen>(true);
    const auto payload = Make<PackInfoStateData>(m_pack, screen ? screen->GetSceneObject()->Name() : "", true);
    const auto flows = FEFlowController::Instance();
    // An active Shop or Offers flow takes the details screen as an event of its own; elsewhere a
    // separate PackInfo flow is pushed. Both routes carry the same payload.
    if (flows->IsFlowFsmActive("Shop") || flows->IsFlowFsmActive("Offers")) {
        flows->SendFlowEvent("ON_PACK_INFO", payload);
    } else {
        flows->PushFlowFsm("PackInfo", "ON_ADD_TO_STACK", "", payload, {this, [](auto...) {}});
    }
    KW::CoreAnalytics::Log("store_purchase_info",
                           {{"type", EnumName(m_pack->GetScheduleType())}, {"item_id", m_pack->m_defId}});
}

}  // namespace Brim
