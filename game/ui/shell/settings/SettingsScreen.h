#pragma once

#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Value.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Engine {
class InputField;
}
namespace KW::Frontend {
class UIDataDictionary;
}
namespace KW::Server {
class GenericServerTransactionLogic;
}

namespace Brim {

class SetNameWidget;

/// The player's profile and settings: name, avatar and club; language, volumes and the account; resources; the
/// partners' promotions; and who may invite the player to a clan. The choice of invites is sent when the screen goes.
class SettingsScreen final : public Engine::Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenDisabledHandler,
                             public KW::Frontend::IFocusHandler,
                             public KW::Frontend::IBackButtonHandler {
public:
    ENGINE_ENUM(eTabs, XPRewards, Profile, Settings, Inventory, Prime, Amazon, Social);

    static void Describe(Engine::Type<SettingsScreen>& type);

    /// The tab of the next activation, which then goes back to Profile.
    static void InitScreen(eTabs tab);
    /// One record {"supplied_type"} for each kind of training point, the wildcard last where it is offered.
    static Engine::List TrainingPointRecords();

    eTabs Tab() const { return m_currentTab; }

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnFocus(bool isInitialFocus) override;
    bool OnBackButton() override;

    void OnXPRewardsTab() { OnProfileTab(); }
    void OnProfileTab();
    void OnSettingsTab();
    void OnInventoryTab();
    void OnPrimeTab();
    void OnAmazonTab();
    void OnSocialsTab();

    void OnSetName(const std::string& name);
    void EnableAvatarModal(bool enable);
    void OnSelectAvatar(const std::string& avatar);
    /// Sends the highlighted avatar, unless it is the current one.
    void OnSetAvatar();
    void AddPlayerIdToClipboard();
    void OnSetAffiliation();

    void OnLanguagePrev() { StepLanguage(-1); }
    void OnLanguageNext() { StepLanguage(+1); }
    void OnLinkOrvaneAccount();
    void OnLogOut();
    void OnDeleteOrvaneAccount();
    /// A new language takes effect after a message, by restarting the client.
    void OnExit();

    void OnSetInvitesAllowed();
    void OnToggleInviteNotif();

    void OnOpenPrimeGamingRewards();
    void OnOpenAmazonMarketplaceRewards();

private:
    void Awake() override;
    void SetTab(eTabs tab, const std::string& destination);
    void ShowProfile();
    void ShowLanguage();
    void ShowCurrencyFlags();
    void StepLanguage(int step);
    void UpdateAvatar();
    void OnUnlockedAvatarsUpdated();
    void SendSettings();
    void Send(const std::string& flowEvent) const;

    Engine::Handle<Engine::InputField> m_playerNameInputField;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<SetNameWidget> m_setNameWidget;
    Engine::Ref<KW::Server::GenericServerTransactionLogic> m_setPlayerSettingsLogic;
    int m_langIndexOld = 0;
    int m_langIndex = 0;
    bool m_invitesAllowed = false;
    bool m_invitesNotif = false;
    eTabs m_currentTab = eTabs::Profile;
    std::string m_selectedAvatar;
};

}  // namespace Brim
