/*
 * Reads and writes a pack's keys, then settles the values that depend on them: how it is sold,
 * which skins it shows and which content lines it lists. Serialise does this in a fixed order, as
 * the texture paths need the settled skin and the power pass needs the lines already read. The
 * queries work from those fields and the synced clock, so their answers can change without a new
 * read. Store answers come from the product definition that Init fetches. A rewarded pack differs
 * in its default times and its tab.
 */
#include "game/playerdata/packs/PackData.h"

#include <algorithm>
#include <limits>

#include "framework/core/Debug.h"
#include "framework/core/SyncedTime.h"
#include "framework/presentation/textures/TextureManager.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/shop/PackParams.h"

namespace Brim {
namespace {

/// The server's finish time for a sale without an end.
constexpr double kNeverFinishes = 89999999999;

bool MentionsPowerPass(const Engine::Dictionary& line) {
    return std::ranges::any_of(line, [](const auto& entry) { return entry.second == Engine::Value("power_pass"); });
}

}  // namespace

void PackData::OfferData::Serialise(KW::DictSerialiser& s) {
    s.Serialise("popup", m_popupScreen);
    s.Serialise("debounce", m_debounceHours);
    s.Serialise("initial_locations", m_initialLocations);
    s.Serialise("repeat_locations", m_repeatLocations);
}

void PackData::OddsInfoPage::Serialise(KW::DictSerialiser& s) {
    s.Serialise("title", m_title);
    s.Serialise("items", m_items);
}

void PackData::Serialise(KW::DictSerialiser& s) {
    SerialiseKeys(s);
    // Caps the count at the stock, so 12 bought of 10 reads as 10. For a total of 0, which means
    // no limit, a positive count becomes 0.
    m_boughtStock = std::min(m_boughtStock, m_totalStock);
    // Derived first, so that a "purchase_type" in the data overrides the derived value.
    PurchaseType = DerivePurchaseType();
    s.Serialise("purchase_type", PurchaseType);

    if (s.IsReading()) {
        // The skin must be settled before the reveal skin, which falls back on it. With only a
        // definition id of "gold", both become "gold".
        if (m_skin.empty()) m_skin = m_defId;
        if (m_revealSkin.empty()) m_revealSkin = m_skin;
    }
    PrefetchTextures();
    if (std::ranges::any_of(m_itemInfo, MentionsPowerPass)) ExpandPowerPass();
}

void PackData::SerialiseKeys(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("def_id", m_defId);
    s.Serialise("pack_type", m_tab);
    s.Serialise("iap_product_id", m_productId);
    s.Serialise("value", m_value);
    s.Serialise("type", m_scheduleType);
    s.Serialise("name", m_name);
    s.Serialise("skin", m_skin);
    s.Serialise("reveal_skin", m_revealSkin);
    s.Serialise("skin_type", m_skinType);
    s.Serialise("reveal_type", m_revealType);
    s.Serialise("tile_type", m_tileType);
    s.Serialise("bought_stock", m_boughtStock);
    s.Serialise("total_stock", m_totalStock);
    s.Serialise("purchases", m_purchases);
    s.Serialise("max_purchases", m_maxPurchases);
    s.Serialise("start_ts", m_startTs);
    s.Serialise("finish_ts", m_finishTs);
    s.Serialise("cost", m_cost);
    s.Serialise("num_items", m_numItems);
    s.Serialise("num_cards", m_numCards);
    s.Serialise("odds_pages", m_oddsPages);
    s.Serialise("item_info", m_itemInfo);
    s.Serialise("priority", m_priority);
    s.Serialise("popup_rewards", m_offerPopupRewards);
    s.Serialise("customisation", m_customisation);
    s.Serialise("offer_data", m_offerData);
}

// A product id wins over a cost, so a pack with both is an iap pack that HasDuelCurrency reports.
// Without either it is free.
PackData::ePurchaseType PackData::DerivePurchaseType() const {
    if (!m_productId.empty()) return ePurchaseType::iap;
    return m_cost.HasAnyAmount() ? ePurchaseType::currency : ePurchaseType::free;
}

// Requests the skin, its "_d" companion and any offer background ahead of use. Without a texture
// manager it does nothing, so a pack can be read before there is one.
void PackData::PrefetchTextures() const {
    const auto textures = KW::Frontend::TextureManager::Instance();
    if (!textures) return;

    textures->PrefetchTexture("Packs/Images/" + m_skin);
    textures->PrefetchTexture("Packs/Images/" + m_skin + "_d");
    if (const std::string background = GetOfferBackgroundTexturePath(); !background.empty())
        textures->PrefetchTexture(background);
}

void PackData::ExpandPowerPass() {
    try {
        ClientLink::Get().replacePowerPassItems(this);
    } catch (const std::exception& error) {
        // The exception stops here, so one pack's failed expansion does not break off the reading
        // of a whole list.
        KW::Debug::LogErrorCat("Error replacing power pass items: ", error.what());
    }
}

PackData::eRevealType PackData::RevealType() const {
    // Just ball_pass is affected by the switch; the other reveal types pass through unchanged.
    const bool isSwitchedOff = m_revealType == eRevealType::ball_pass &&
                               ClientTweakParams::Instance()->m_packRevealTweaks.m_androidPackRevealKillswitch;
    return isSwitchedOff ? eRevealType::football : m_revealType;
}

PackData::eScheduleType PackData::GetScheduleType() const {
    // Both conditions must hold. A pack with a finish of 89999999999 and a start of 1000 reports
    // its own schedule type at 999 and ALWAYS_ACTIVE from 1000 on.
    const bool runsForEver = m_finishTs >= kNeverFinishes && KW::SyncedTime::GetCurrentTimeInSeconds() >= m_startTs;
    return runsForEver ? eScheduleType::ALWAYS_ACTIVE : m_scheduleType;
}

bool PackData::IsCarousel() const {
    return m_skinType == eSkinType::football_carousel || m_skinType == eSkinType::sticker_carousel;
}

bool PackData::IsSuitableForRewardedPacksTutorial() const {
    const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
    // The start belongs to the window and the finish does not: for 100 to 200, a time of 100
    // qualifies and 200 does not.
    return IsFree() && CanBuyStock() && m_startTs <= now && now < m_finishTs;
}

void PackData::Init() {
    // Until this has run, a pack with a product id counts as unavailable and has an empty price. A
    // pack without one needs no look-up.
    if (!m_productId.empty()) m_productDefinition = ClientLink::FindProduct(m_productId);
}

bool PackData::IsAvailable() const {
    return m_productId.empty() || (m_productDefinition && m_productDefinition->IsAvailable);
}

std::string PackData::LocalisedPrice() const { return m_productDefinition ? m_productDefinition->LocalisedPrice : ""; }

float PackData::RealPrice() const {
    return m_productDefinition ? static_cast<float>(m_productDefinition->RealPrice) : 0;
}

std::string PackData::GetOfferBackgroundTexturePath() const {
    const Engine::Value* background = m_customisation.Find("offer_background");
    return background ? "PopUp_Offers/" + background->ToString() : "";
}

bool PackData::HasOfferTextures() const {
    const std::string background = GetOfferBackgroundTexturePath();
    // A pack without a background has nothing to wait for and passes at once.
    return background.empty() || KW::Frontend::TextureManager::Instance()->IsTextureAvailableLocally(background);
}

void RewardedPackData::Serialise(KW::DictSerialiser& s) {
    if (s.IsReading()) {
        // Set before the base class reads, so times in the data replace them. Resetting on each
        // read also keeps an earlier read's times from lingering. The default finish lies far
        // above kNeverFinishes, so GetScheduleType gives ALWAYS_ACTIVE.
        m_startTs = 0;
        m_finishTs = std::numeric_limits<float>::max();
    }
    PackData::Serialise(s);
}

// Free packs share one configured tab, whatever tab they were sent with. A priced one keeps its
// own, which may be empty.
std::string RewardedPackData::Tab() const { return IsFree() ? PackParams::Instance()->m_rewardedPacksTab : m_tab; }

}  // namespace Brim
