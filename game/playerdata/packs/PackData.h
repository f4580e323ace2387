#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/config/rewards/RewardsDefinition.h"
#include "game/playerdata/ClientLink.h"
#include "game/playerdata/packs/OfferLocation.h"

namespace Brim {

/// One offer of a pack: in the shop, as a reward, in a lesson or in a chained offer. Times are synced seconds.
class PackData : public Engine::Object, public KW::DictSerialiser::SimpleSerializable {
public:
    ENGINE_ENUM(eScheduleType, ALWAYS_ACTIVE, TIMED);
    ENGINE_ENUM(ePurchaseType, iap, currency, free);
    ENGINE_ENUM(eSkinType, football, generic, football_carousel, power_pass, crate, sticker, box, sticker_carousel);
    ENGINE_ENUM(eRevealType, football, safe_drop, ball_pass, generic, crate, sticker, box);
    ENGINE_ENUM(eTileType, large, small, power_pass);

    /// When the pack pops up as an offer.
    struct OfferData {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_popupScreen;  ///< Empty for a pack that never does.
        float m_debounceHours = 24;
        std::vector<eOfferLocation> m_initialLocations{eOfferLocation::BOOT_PRE_CALENDAR};
        std::vector<eOfferLocation> m_repeatLocations{eOfferLocation::BOOT_PRE_CALENDAR};
    };

    struct OddsInfoPage {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_title;
        std::vector<Engine::Dictionary> m_items;
    };

    void Serialise(KW::DictSerialiser& serialiser) override;

    bool IsIAP() const { return PurchaseType == ePurchaseType::iap; }
    bool IsFree() const { return PurchaseType == ePurchaseType::free; }
    /// Sold for real money, but with an in-game price too.
    bool HasDuelCurrency() const { return IsIAP() && m_cost.HasAnyAmount(); }
    virtual std::string Tab() const { return m_tab; }
    bool HasTab() const { return !Tab().empty(); }
    eRevealType RevealType() const;
    /// A timed pack without a real end counts as always active once it has started.
    eScheduleType GetScheduleType() const;
    bool IsLimitedStockAndSoldOut() const { return m_totalStock > 0 && m_boughtStock >= m_totalStock; }
    bool IsLimitedPurchasesAndSoldOut() const { return m_maxPurchases > 0 && m_purchases >= m_maxPurchases; }
    bool CanBuyStock() const { return !IsLimitedStockAndSoldOut() && !IsLimitedPurchasesAndSoldOut(); }
    bool IsCarousel() const;
    bool IsSuitableForRewardedPacksTutorial() const;

    /// Looks the product up in the store. The three queries below answer from the last look-up.
    void Init();
    bool IsAvailable() const;
    std::string LocalisedPrice() const;
    float RealPrice() const;

    /// Empty when the offer has no background.
    std::string GetOfferBackgroundTexturePath() const;
    bool HasOfferTextures() const;

    ePurchaseType PurchaseType = ePurchaseType::iap;
    bool IsNew = false;  ///< Set by PlayerPacksData's checks for new packs.

    std::string m_id;  ///< Of this offer. Several may share a definition.
    std::string m_defId;
    std::string m_tab;
    std::string m_productId;
    std::string m_value;  ///< A product whose price is shown struck through, or a multiplier.
    eScheduleType m_scheduleType = eScheduleType::ALWAYS_ACTIVE;
    std::string m_name;
    std::string m_skin;
    std::string m_revealSkin;
    eSkinType m_skinType = eSkinType::football;
    eRevealType m_revealType = eRevealType::football;
    eTileType m_tileType = eTileType::large;
    int m_boughtStock = 0;
    int m_totalStock = 0;  ///< Among all players. 0 or less is no limit.
    int m_purchases = 0;
    int m_maxPurchases = 0;  ///< For this player. 0 or less is no limit.
    double m_startTs = 0;
    double m_finishTs = 0;
    ResourceCollection m_cost;
    int m_numItems = 0;
    int m_numCards = 0;
    std::vector<OddsInfoPage> m_oddsPages;
    std::vector<Engine::Dictionary> m_itemInfo;  ///< The content lines of the information screen.
    int m_priority = 0;
    RewardsDefinition m_offerPopupRewards;
    Engine::Dictionary m_customisation;
    OfferData m_offerData;
    std::optional<ProductDefinition> m_productDefinition;

private:
    void SerialiseKeys(KW::DictSerialiser& serialiser);
    ePurchaseType DerivePurchaseType() const;
    void PrefetchTextures() const;
    void ExpandPowerPass();
};

/// A pack that the player has been granted. It runs for ever, unless the server gives it times.
class RewardedPackData : public PackData {
public:
    void Serialise(KW::DictSerialiser& serialiser) override;
    std::string Tab() const override;
};

}  // namespace Brim
