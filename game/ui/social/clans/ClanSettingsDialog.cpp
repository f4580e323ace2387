/*
 * Lets a clan's owner, or a permitted leader, edit its settings and sends the server just the ones
 * that differ from the clan's record. Show leaves the clan screen in a global, and
 * OnScreenActivated picks it up and fills the fields and pickers. OnConfirmed notes the keys it
 * sends in m_status and starts WaitToClose, which keeps the dialog open until those keys are
 * answered and m_busy is clear. Answers are then written to the record key by key, and a text that
 * needs the player's consent is sent again and joins the same wait. One macro table drives
 * comparing, sending and applying the pickers.
 */
#include "game/ui/social/clans/ClanSettingsDialog.h"

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/InputField.h"
#include "framework/core/DictSerialiser.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerTransactionController.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/ui/shell/dialogs/BusyDialog.h"
#include "game/ui/shell/dialogs/ConfirmationDialog.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/social/clans/ClanScreen.h"

namespace Brim {

using namespace Engine;
using KW::Server::ClanData;
using eJoin = ClanData::eJoinCriteria;
namespace Localization = KW::Frontend::Localization;

namespace {

// A record may hold this key in place of a motto. The player sees and edits the translated text,
// so the record's motto has to be translated before it is compared with the field.
constexpr const char* kDefaultMotto = "TEXT_DefaultMotto";

// Carries the clan screen from Show to OnScreenActivated, as the flow event takes no argument for
// it.
Global<Handle<ClanScreen>> g_clanScreen;

/// What the server wants for a setting: a letter for the join criterion, the value itself for the rest.
template <class T>
Value ToWire(const T& value) {
    // The enum's value is the index of its letter, so the two lists have to keep the same order.
    // An index past the end throws instead of reading beyond the letters.
    if constexpr (std::is_same_v<T, eJoin>)
        return ClanData::JOIN_CRITERIA_SHORT.at(std::size_t(int(value)));
    else
        return value;
}

template <class T, std::size_t N>
std::vector<T> Options(const std::array<T, N>& options) {
    return {options.begin(), options.end()};
}

std::string DefaultMottoText() { return Localization::Get(kDefaultMotto); }

}  // namespace

ENGINE_REGISTER(ClanSettingsDialog);

/// The nine pickers in the order of the request: their key, the key of their answer, and the clan's field.
#define CLAN_SETTINGS_PICKERS(X)                                            \
    X("leader_edit", "EDIT", m_leaderEditGroup, m_leaderEdit)               \
    X("lang_criteria", "LANG", m_langCriteriaGroup, m_languageCriteria)     \
    X("join_criteria", "JOIN", m_joinCriteriaGroup, m_joinCriteria)         \
    X("power_criteria", "POWER", m_powerCriteriaGroup, m_powerCriteria)     \
    X("level_criteria", "LEVEL", m_levelCriteriaGroup, m_levelCriteria)     \
    X("tier_criteria", "TIER", m_tierCriteriaGroup, m_tierCriteria)         \
    X("inactive_kick", "KICK", m_inactiveKickGroup, m_inactiveKick)         \
    X("inactive_demote", "DEMOTE", m_inactiveDemoteGroup, m_inactiveDemote) \
    X("kick_reapply", "REAPPLY", m_kickReapplyGroup, m_kickReapply)

void ClanSettingsDialog::Describe(Type<ClanSettingsDialog>& type) {
    type.Field("m_nameMaxLength", &ClanSettingsDialog::m_nameMaxLength)
        .Field("m_mottoMaxLength", &ClanSettingsDialog::m_mottoMaxLength)
        .Field("m_nameField", &ClanSettingsDialog::m_nameField)
        .Field("m_mottoField", &ClanSettingsDialog::m_mottoField)
        .Handler("OnConfirmed", &ClanSettingsDialog::OnConfirmed)
        .Handler("OnClose", &ClanSettingsDialog::OnClose)
        .Handler("UpdateName", &ClanSettingsDialog::UpdateName)
        .Handler("UpdateMotto", &ClanSettingsDialog::UpdateMotto);
}

void ClanSettingsDialog::Show(const Handle<ClanScreen>& clanScreen) {
    *g_clanScreen = clanScreen;
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_EDIT", "game");
}

void ClanSettingsDialog::Awake() {
    SingletonFEScreen::Awake();
    const auto validate = [](const std::string& text, int index, char32_t added) {
        return KW::StringUtils::ValidateChatMessage(text, index, added);
    };
    // Both fields are optional; NameField and MottoField fall back to the shown texts without
    // them.
    if (m_nameField) m_nameField->onValidateInput = validate;
    if (m_mottoField) m_mottoField->onValidateInput = validate;
    m_leaderEditGroup.Bind(*this, "LeaderEdit");
    m_langCriteriaGroup.Bind(*this, "LangCriteria");
    m_joinCriteriaGroup.Bind(*this, "JoinCriteria");
    m_powerCriteriaGroup.Bind(*this, "PowerCriteria");
    m_levelCriteriaGroup.Bind(*this, "LevelCriteria");
    m_tierCriteriaGroup.Bind(*this, "TierCriteria");
    m_inactiveKickGroup.Bind(*this, "InactiveKick");
    m_inactiveDemoteGroup.Bind(*this, "InactiveDemote");
    m_kickReapplyGroup.Bind(*this, "KickReapply");
}

bool ClanSettingsDialog::IsOwner() const {
    return m_clanData && m_clanData->GetMemberRole(PlayerData::Instance()->PlayerId()) == int(ClanRoles::eRole::OWNER);
}

// Reads the permission from the record and not from its picker, so an unsaved change to it does
// not alter who may edit.
bool ClanSettingsDialog::CanEdit() const {
    if (!m_clanData) return false;
    const int role = m_clanData->GetMemberRole(PlayerData::Instance()->PlayerId());
    return role == int(ClanRoles::eRole::OWNER) || (role == int(ClanRoles::eRole::LEADER) && m_clanData->m_leaderEdit);
}

void ClanSettingsDialog::OnScreenActivated() {
    m_dd = GetComponent<KW::Frontend::UIDataDictionary>();
    m_clanScreen = *g_clanScreen;
    m_clanData = KW::Server::PlayerClanData::Instance()->GetCurrentViewedClan();
    // Routines left from an earlier opening have to stop before the state is reset: an old
    // WaitToClose would find no open keys and m_busy false, and would close the dialog that is
    // just opening.
    std::exchange(m_coro, {}).Stop();
    std::exchange(m_answers, {}).Stop();
    m_status.clear();
    m_busy = false;
    // Without a viewed clan the rest is skipped, and OnConfirmed also refuses to act.
    if (!m_clanData) return m_dd->SetVariable("can_edit", false);
    const bool owner = IsOwner();
    const bool editor = CanEdit();
    SetUpPickers(owner, editor);

    m_clanName = m_clanData->m_name;
    m_clanMotto = m_clanData->m_motto == kDefaultMotto ? DefaultMottoText() : m_clanData->m_motto;
    // The shown texts are the baseline for CheckChanges. They are the translated ones, so an
    // untouched default motto does not count as a change.
    m_shownName = m_clanName;
    m_shownMotto = m_clanMotto;
    // As long as the server takes them, which the clans' game data says for both.
    m_nameMaxLength = ClanParams::Instance()->m_clanNameLimit;
    m_mottoMaxLength = ClanParams::Instance()->m_clanMottoLimit;
    for (const auto& [field, limit, text] : {std::tuple{m_nameField, m_nameMaxLength, m_clanName},
                                             std::tuple{m_mottoField, m_mottoMaxLength, m_clanMotto}}) {
        if (!field) continue;
        field->characterLimit = limit;
        // Filling in the text is not an edit, so the change handlers are not notified;
        // PublishRemaining runs once at the end instead.
        field->SetTextWithoutNotify(text);
        field->SetInteractable(editor);
    }
    const auto tweaks = ClientTweakParams::Instance();
    m_dd->SetVariables({{"is_owner", owner},
                        {"can_edit", editor},
                        {"name", m_clanName},
                        {"motto", m_clanMotto},
                        {"lang", m_clanData->m_languageCode},
                        {"show_inactive_kick_options", tweaks && tweaks->m_clanUpdateInactive}});
    // Comes last because it counts what the fields now hold against the limits set above.
    PublishRemaining();
}

void ClanSettingsDialog::SetUpPickers(bool owner, bool editor) {
    const auto params = ClanParams::Instance();
    const ClanData& clan = *m_clanData;
    // Builds a picker's callback that writes the picked value to one variable. It keeps the bare
    // pointer to the name, which is fine for the string literals passed here; a temporary string
    // would dangle.
    const auto publish = [this](const char* variable) {
        return [this, variable](const auto& value) { m_dd->SetVariable(variable, Value::From(value)); };
    };
    // Bound to the owner and not to the editor, so a leader cannot change whether leaders may
    // edit.
    m_leaderEditGroup.SetValues(clan.m_leaderEdit, owner, {false, true}, publish("leader_edit"));
    m_langCriteriaGroup.SetValues(clan.m_languageCriteria, editor, {false, true}, publish("lang_criteria"));
    m_joinCriteriaGroup.SetValues(clan.m_joinCriteria, editor,
                                  {eJoin::EVERYONE, eJoin::APPLICATION, eJoin::INVITE_ONLY}, publish("join_criteria"));
    m_powerCriteriaGroup.SetValues(clan.m_powerCriteria, editor, Options(ClanData::POWER_CRITERIA_OPTIONS),
                                   publish("power_criteria"));
    m_levelCriteriaGroup.SetValues(clan.m_levelCriteria, editor, Options(ClanData::LEVEL_CRITERIA_OPTIONS),
                                   publish("level_criteria"));
    m_tierCriteriaGroup.SetValues(clan.m_tierCriteria, editor, Options(ClanData::TIER_CRITERIA_OPTIONS),
                                  publish("tier_criteria"));
    // Zero days is one of the fallback choices here, though not for demotion. It publishes
    // inactive_kick_valid as false, while 7 publishes true.
    m_inactiveKickGroup.SetValues(
        clan.m_inactiveKick, editor, params ? params->m_inactiveKickOptions : std::vector<float>{0, 3, 7, 14, 30},
        [this](float days) { m_dd->SetVariables({{"inactive_kick", days}, {"inactive_kick_valid", days > 0}}); });
    m_inactiveDemoteGroup.SetValues(clan.m_inactiveDemote, editor,
                                    params ? params->m_inactiveDemoteOptions : std::vector<float>{3, 7, 14, 30},
                                    publish("inactive_demote"));
    m_kickReapplyGroup.SetValues(clan.m_kickReapply, editor, {false, true}, publish("kick_reapply"));
}

// Without a field the answer is the shown text, so a missing field reads as unchanged.
std::string ClanSettingsDialog::NameField() const { return m_nameField ? m_nameField->GetText() : m_shownName; }

std::string ClanSettingsDialog::MottoField() const { return m_mottoField ? m_mottoField->GetText() : m_shownMotto; }

// The argument is ignored, since PublishRemaining reads both fields again.
void ClanSettingsDialog::UpdateName(const std::string&) { PublishRemaining(); }

void ClanSettingsDialog::UpdateMotto(const std::string&) { PublishRemaining(); }

void ClanSettingsDialog::PublishRemaining() {
    const std::string name = NameField();
    // With a limit of 20, a name of 8 characters leaves 12. An empty name blocks confirming, but
    // an empty motto does not, because OnConfirmed puts the default in its place.
    m_dd->SetVariables({{"name_remaining", m_nameMaxLength - int(CountCharacters(name))},
                        {"motto_remaining", m_mottoMaxLength - int(CountCharacters(MottoField()))},
                        {"can_confirm", !name.empty()}});
}

// Texts are compared with the shown ones, which AnswerText moves forward on success, so a text
// that was saved no longer counts as changed.
bool ClanSettingsDialog::CheckChanges() const {
    bool changed = NameField() != m_shownName || MottoField() != m_shownMotto;
#define CLAN_SETTINGS_CHANGED(key, status, group, field) changed = changed || group.HasChanged();
    CLAN_SETTINGS_PICKERS(CLAN_SETTINGS_CHANGED)
#undef CLAN_SETTINGS_CHANGED
    return changed;
}

void ClanSettingsDialog::OnConfirmed() {
    // A save or an open question holds m_busy, so a second press cannot send the same changes
    // again.
    if (m_busy || !m_clanData) return;
    // A WaitToClose from an earlier attempt must not close the dialog during this one.
    std::exchange(m_coro, {}).Stop();
    m_clanName = NameField();
    m_clanMotto = MottoField();
    if (m_clanMotto.empty()) m_clanMotto = DefaultMottoText();
    m_status.clear();

    const ClanData& clan = *m_clanData;
    // If the record holds the default's key and the field is untouched or emptied, both sides are
    // the same translated text and no motto is sent.
    const std::string recordMotto = clan.m_motto == kDefaultMotto ? DefaultMottoText() : clan.m_motto;
    Dictionary fields{{"clan_id", clan.m_clanId}};
    // Puts a setting in the request and its key in m_status together, so that WaitToClose waits
    // for its answer. The reject_bad_words flags bypass this: no answer clears them from m_status,
    // and the dialog would wait for ever.
    const auto add = [&](const char* key, const Value& value) {
        fields.Set(key, value);
        m_status.insert(key);
    };
    // Added ahead of the texts and therefore skipped by the macro below, which handles the other
    // eight pickers.
    if (m_leaderEditGroup.Value() != clan.m_leaderEdit) add("leader_edit", m_leaderEditGroup.Value());
    if (m_clanName != clan.m_name) {
        add("name", m_clanName);
        fields.Set("reject_bad_words_name", true);
    }
    if (m_clanMotto != recordMotto) {
        add("motto", m_clanMotto);
        fields.Set("reject_bad_words_motto", true);
    }
#define CLAN_SETTINGS_ADD(key, status, group, field) \
    if (key != std::string_view("leader_edit") && !(group.Value() == clan.field)) add(key, ToWire(group.Value()));
    CLAN_SETTINGS_PICKERS(CLAN_SETTINGS_ADD)
#undef CLAN_SETTINGS_ADD

    if (m_status.empty()) return Close();
    // Set before the request goes out, and cleared when the reply is handled.
    m_busy = true;
    Submit(fields);
    // Has to start after m_status is filled and m_busy is set, or it would find nothing to wait
    // for and close at once.
    m_coro = StartRoutine(WaitToClose());
    BusyDialog::Show("TEXT_Saving", true, false);
}

void ClanSettingsDialog::Submit(const Dictionary& fields) {
    const auto request = Make<KW::Server::GenericServerTransactionLogic>("setClanSettings", fields,
                                                                         KW::Server::TransactionLogic::ORDER_DEPENDENT);
    // A request without a result becomes an empty reply. Its keys are then cleared without
    // changing the record, so the dialog still closes.
    request->Submit({this, [this, request] { SetSettingsCallback(request->GetResult().value_or(Dictionary())); }});
}

void ClanSettingsDialog::SetSettingsCallback(const Dictionary& reply) {
    const Value status = reply.Get("status");
    // A newer reply replaces the handling of an earlier one, so two routines do not work on the
    // answers side by side.
    std::exchange(m_answers, {}).Stop();
    m_answers = StartRoutine(DelayedSetSettingsCallback(status.IsDictionary() ? status.AsDictionary() : Dictionary()));
}

void ClanSettingsDialog::ApplyPickers(const Answers& status) {
    ClanData& clan = *m_clanData;
// The key is erased first, whatever the answer, so a refusal does not keep the dialog waiting. If
// "join_criteria" is refused, its key leaves m_status and the record keeps its old value.
#define CLAN_SETTINGS_APPLY(key, statusKey, group, field)                           \
    if (m_status.erase(key) > 0 && status.Get(statusKey).ToString() == "SUCCESS") { \
        clan.field = group.Value();                                                 \
        m_dd->SetVariable(key, Value::From(clan.field));                            \
    }
    CLAN_SETTINGS_PICKERS(CLAN_SETTINGS_APPLY)
#undef CLAN_SETTINGS_APPLY
}

Routine ClanSettingsDialog::DelayedSetSettingsCallback(Answers status) {
    m_busy = false;
    if (!m_clanData) co_return;
    // The pickers need no dialog and are applied in one go, before the texts, which may stop to
    // ask the player.
    ApplyPickers(status);
    for (const char* key : {"name", "motto"}) {
        // Answered now: a confirmed re-send waits for its answer under the same key.
        if (m_status.erase(key) == 0) continue;
        // Waits for one text to be settled before the next, so that a message about the name and
        // one about the motto do not overlap.
        co_await AnswerText(status, key);
    }
}

// Takes its arguments by value because it runs across frames and could outlive references to them.
Routine ClanSettingsDialog::AnswerText(Answers status, std::string key) {
    const bool isName = key == "name";
    const std::string code = status.Get(isName ? "NAME" : "MOTTO").ToString();
    // No code for this text means that there is nothing to apply or report; its key has already
    // been taken out of m_status.
    if (code.empty()) co_return;
    const std::string& text = isName ? m_clanName : m_clanMotto;
    if (code == "SUCCESS") {
        (isName ? m_clanData->m_name : m_clanData->m_motto) = text;
        if (isName)
            m_shownName = text;
        else
            m_shownMotto = text;
        m_dd->SetVariable(key, text);
        co_return;
    }
    // The code completes the text's key: "NOT_AVAILABLE" for a name gives
    // "TEXT_SetName_NOT_AVAILABLE".
    const std::string prefix = isName ? "TEXT_SetName_" : "TEXT_SetMotto_";
    if (code == "NAME_NOT_PERMITTED" || code == "MOTTO_NOT_PERMITTED" || code == "NOT_AVAILABLE") {
        m_busy = true;
        // After a refusal the dialog stays open so that the text can be corrected. Stopping
        // WaitToClose is what keeps it open once m_busy clears.
        std::exchange(m_coro, {}).Stop();
        MessageDialog::Show(prefix + code, "TEXT_Ok", {this, [this] { m_busy = false; }});
    } else if (code == "NAME_NEEDS_CONFIRM" || code == "MOTTO_NEEDS_CONFIRM") {
        // Both texts use the same ending, so a motto asks with "TEXT_SetMotto_NAME_NEEDS_CONFIRM".
        const std::string question = prefix + "NAME_NEEDS_CONFIRM";
        // The dialog stays while the player decides.
        m_busy = true;
        // WaitToClose keeps running here. After a No, m_busy clears and it may close the dialog
        // with the record's old text; after a Yes, Resend puts the key back before the next frame
        // looks. The lambda has its own copy of the text, so later typing does not change what is
        // sent.
        ConfirmationDialog::Show(question, "TEXT_Yes", "TEXT_Cancel", {this, [this, key, text](bool yes) {
                                                                           m_busy = false;
                                                                           if (yes) Resend(key, text);
                                                                       }});
    }
    while (m_busy) co_await NextFrame();
}

void ClanSettingsDialog::Resend(const std::string& key, const std::string& text) {
    if (!m_clanData) return;
    // The second answer is applied like the first, and the dialog closes once it is in.
    Dictionary fields{{key, text},
                      {key == "name" ? "reject_bad_words" : "reject_bad_words_motto", false},
                      {"clan_id", m_clanData->m_clanId}};
    // Noted before WaitToClose starts again, which would otherwise see nothing outstanding and
    // close before the second answer.
    m_status.insert(key);
    Submit(fields);
    std::exchange(m_coro, {}).Stop();
    m_coro = StartRoutine(WaitToClose());
}

Routine ClanSettingsDialog::WaitToClose() {
    while (!m_status.empty() || m_busy) co_await NextFrame();
    const auto transactions = KW::Server::ServerTransactionController::Instance();
    // Asks by request type, so another generic request still under way delays closing too, not
    // just this dialog's own.
    while (transactions && transactions->IsWaitingForResponse(typeid(KW::Server::GenericServerTransactionLogic)))
        co_await NextFrame();
    // Close stops m_coro, which is this very routine, so nothing should follow the call.
    Close();
}

void ClanSettingsDialog::OnClose() {
    if (!CheckChanges()) return Close();
    // Asked again at closing time, since the role or the leaders' permission in the record may
    // differ from when the dialog opened.
    if (CanEdit()) {
        ConfirmationDialog::Show("TEXT_UnsavedSquadSettings", "TEXT_SaveChanges", "TEXT_ContinueWithoutSaving",
                                 {this, [this](bool save) {
                                      // Saving does not close the dialog here; OnConfirmed does so
                                      // itself, at once or after the server's answer.
                                      if (save)
                                          OnConfirmed();
                                      else
                                          Close();
                                  }});
        return;
    }
    // A player who may not edit is told that the changes are dropped, and the dialog closes when
    // the message is dismissed.
    MessageDialog::Show("TEXT_ChangesWillNotBeSaved", "TEXT_OK", {this, [this] { Close(); }});
}

void ClanSettingsDialog::Close() {
    // Ends a pending WaitToClose, so that it cannot close the dialog a second time and send
    // another "ON_BACK".
    std::exchange(m_coro, {}).Stop();
    // Refreshed before the flow goes back, so the clan screen already shows the saved values. The
    // handle may be empty if that screen is gone.
    if (m_clanScreen) m_clanScreen->Refresh();
    KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_BACK", "game");
}

}  // namespace Brim
