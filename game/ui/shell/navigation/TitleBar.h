#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

enum class eResourceType;

/// The bar across the top of the menus: the profile or a title, the way back, and the counters that a screen asks for.
/// A screen sets it up whenever it is activated or gains the focus, as a rule through the template MenuScreen.
class TitleBar final : public KW::SingletonComponent<TitleBar> {
public:
    ENGINE_ENUM(eTitleState, Profile, Title);
    ENGINE_ENUM(eCurrencyState, Currency, Campaign, MultipleCurrencies, EventFuel, TieredLeagueFuel, Roster, Inventory,
                Stadiums);
    ENGINE_ENUM(ePowerPassState, locked, unlocked, new_unlocked, none);

    static constexpr int kDefaultMaxTitleLength = 32;

    static void Describe(Engine::Type<TitleBar>& type);

    /// A key or a text; a long one is cut. Also refreshes the quick navigation's badges.
    void SetTitle(const std::string& title);
    void SetTitle(const std::string& title, eCurrencyState currencyState, bool enableBackButton);
    void SetTitleState(eTitleState state);
    void SetCurrencyState(eCurrencyState state);
    void SetMultipleCurrencies(std::vector<eResourceType> resourceTypes, int maxCurrencies);
    void EnableBackButton(bool enable);
    bool IsBackButtonEnabled() const;
    void ShowProfileArea(bool enable);
    /// Longer titles are cut short.
    int MaxTitleLength() const { return m_maxTitleLength; }

    void OnPassClicked();
    /// The profile area leads to the player's profile and settings.
    void OnProfileClicked();
    /// Shows the pass as newly unlocked, until the first update outside a lesson.
    void UnlockPowerPass() { SetPowerPassState(ePowerPassState::new_unlocked); }
    void UpdatePowerPassState();

    Engine::Callback<> OverridePassAction;  ///< Runs in place of opening the pass. Whoever sets it clears it.

private:
    void Awake() override;
    void Start() override;
    void OnBack();
    void SetPowerPassState(ePowerPassState state);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    int m_maxTitleLength = kDefaultMaxTitleLength;  ///< Characters; at least 4.
    ePowerPassState m_powerPassState = ePowerPassState::none;
};

}  // namespace Brim
