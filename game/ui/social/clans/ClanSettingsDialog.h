#pragma once

#include <set>
#include <string>

#include "engine/core/Routine.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"
#include "game/playerdata/clans/ClanData.h"
#include "game/ui/shell/widgets/SettingsDialogGroup.h"

namespace Engine {
class InputField;
}

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class ClanScreen;

/// The settings of the viewed clan: its name and motto, who may join and edit, and what becomes of inactive members.
/// The owner edits all of it, a leader all but the leaders' right to edit when the owner grants it, others only read.
/// Saving sends what changed; the server answers for each setting, and the dialog applies what it accepted.
class ClanSettingsDialog final : public KW::Frontend::SingletonFEScreen<ClanSettingsDialog>,
                                 public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ClanSettingsDialog>& type);
    /// The screen is refreshed when the dialog closes.
    static void Show(const Engine::Handle<ClanScreen>& clanScreen);

    void OnScreenActivated() override;

    void OnConfirmed();
    void OnClose();
    void UpdateName(const std::string& text);
    void UpdateMotto(const std::string& text);

    /// Whether a picker, the name or the motto differs from what the dialog opened with.
    bool CheckChanges() const;
    bool IsBusy() const { return m_busy; }

private:
    using Answers = Engine::Dictionary;

    void Awake() override;
    bool IsOwner() const;
    bool CanEdit() const;
    void SetUpPickers(bool owner, bool editor);
    void PublishRemaining();
    void Close();
    void Submit(const Engine::Dictionary& fields);
    void SetSettingsCallback(const Engine::Dictionary& reply);
    Engine::Routine WaitToClose();
    Engine::Routine DelayedSetSettingsCallback(Answers status);
    Engine::Routine AnswerText(Answers status, std::string key);
    void ApplyPickers(const Answers& status);
    void Resend(const std::string& key, const std::string& text);
    std::string NameField() const;
    std::string MottoField() const;

    int m_nameMaxLength = 32;
    int m_mottoMaxLength = 128;
    Engine::Handle<Engine::InputField> m_nameField;
    Engine::Handle<Engine::InputField> m_mottoField;
    SettingsDialogGroup<bool> m_leaderEditGroup;
    SettingsDialogGroup<bool> m_langCriteriaGroup;
    SettingsDialogGroup<KW::Server::ClanData::eJoinCriteria> m_joinCriteriaGroup;
    SettingsDialogGroup<int> m_powerCriteriaGroup;
    SettingsDialogGroup<int> m_levelCriteriaGroup;
    SettingsDialogGroup<int> m_tierCriteriaGroup;
    SettingsDialogGroup<float> m_inactiveKickGroup;
    SettingsDialogGroup<float> m_inactiveDemoteGroup;
    SettingsDialogGroup<bool> m_kickReapplyGroup;
    Engine::Handle<ClanScreen> m_clanScreen;
    std::string m_clanName;   ///< As the dialog opened, then as sent.
    std::string m_clanMotto;  ///< Likewise.
    std::string m_shownName;
    std::string m_shownMotto;
    Engine::Ref<KW::Server::ClanData> m_clanData;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::RoutineHandle m_coro;
    Engine::RoutineHandle m_answers;
    bool m_busy = false;
    std::set<std::string> m_status;
};

}  // namespace Brim
