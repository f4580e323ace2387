#pragma once

#include "engine/core/Routine.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/playerdata/profile/PlayerProfileCache.h"
#include "game/ui/shell/widgets/SettingsDialogGroup.h"

namespace Engine {
class Dropdown;
class InputField;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Another player's profile, or the player's own: level, trophies, clan and role there; for a viewer who runs that
/// clan, promoting, demoting, kicking and chat bans; an invitation into one of the viewer's clans, and a report. The
/// server says which actions the viewer may take, and its answer is the last word.
class GamerCardDialog final : public KW::Frontend::SingletonFEScreen<GamerCardDialog>,
                              public KW::Frontend::IScreenActivatedHandler {
public:
    ENGINE_ENUM(eState, Overview, Squad, Manage);

    static void Describe(Engine::Type<GamerCardDialog>& type);
    static void Show(const std::string& playerId);
    static const std::string& ViewedPlayerId();

    void OnScreenActivated() override;

    void OnTab(eState state);
    void OnInvitePlayer();
    void OnInvitePlayerToClan(const std::string& clanId);
    void OnCloseSelect();
    void OnViewSquad();
    void OnReportPlayer();
    void OnPromotePlayer(int role);
    void OnPromoteInactive();
    void OnDemotePlayer(int role);
    void OnKickPlayer(bool allowReapply);
    void OnChatBanPlayer(bool reset);

private:
    using Card = PlayerProfileCache::PlayerProfileData;

    void Awake() override;
    void SetTab(eState state, bool force);
    void InitCache();
    Engine::Routine WaitForCache(std::string playerId);
    void Refresh(const Engine::Ref<Card>& card);
    void PublishClan(const Card& card);
    void SendInvite(const std::string& clanId);
    void AskThenAct(const std::string& message, Engine::Callback<> act);
    void ShowModerationAnswer(int status);
    std::string ClanName() const;
    std::string TextOr(const Engine::Handle<Engine::InputField>& input, const std::string& fallbackKey) const;

    eState m_state = eState::Overview;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<Card> m_data;
    SettingsDialogGroup<std::string> m_groupChatBan;
    Engine::Handle<Engine::Dropdown> m_chatBanReasonDropdown;
    Engine::Handle<Engine::Dropdown> m_kickReasonDropdown;
    Engine::Handle<Engine::InputField> m_chatBanReasonInput;
    Engine::Handle<Engine::InputField> m_kickReasonInput;
    Engine::RoutineHandle m_wait;
};

/// One of the viewer's clans, into which the shown player may be invited.
class GamerCardInviteItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<GamerCardInviteItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnInviteClicked();

private:
    std::string m_clanId;
};

}  // namespace Brim
