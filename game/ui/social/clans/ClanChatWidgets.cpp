/*
 * Shows the joined clan's chat on the clan screens, as a full tab and as a one-line preview. The
 * messages stay in ClanChatController: the widgets read its list, publish variables into a
 * UIDataDictionary and redraw on its joined and received events. Those subscriptions last from
 * OnScreenActivated to OnScreenDisabled, while the one to the player's permissions follows
 * OnEnable and OnDisable. A written line goes from the input field through OnMessageUpdated into
 * OnSendMessage, which hands it to the controller. A tap on a row climbs to its ClanChatWidget,
 * which holds the message until DeleteInspected takes it or the panel closes.
 */
#include "game/ui/social/clans/ClanChatWidgets.h"

#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/InputField.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/utils/StringUtils.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIMultiGridTypePopulator.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/presentation/localisation/TimeString.h"
#include "game/config/modes/ClanParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanModerationRequests.h"
#include "game/playerdata/clans/ClanRoles.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/profile/PlayerPermissions.h"
#include "game/social/ClanChatController.h"
#include "game/ui/shell/dialogs/MessageDialog.h"
#include "game/ui/social/clans/ClanChatAccess.h"
#include "game/ui/social/clans/GamerCardDialog.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using KW::Server::PlayerClanData;
using Message = KW::Server::ChatRoom::Message;

namespace {

// Serves twice: as the m_type of a line that a player wrote, and as the name of the row type that
// Refresh picks for it.
constexpr const char* kChatLine = "msg";
constexpr float kNewestSlack = 0.02f;  ///< Of the scroll range: a view this near the newest line follows new lines.

std::string OwnId() { return PlayerData::Instance()->PlayerId(); }

// Callers read anything above 0 as locked.
int ChatLockSeconds() {
    return PlayerData::GetPermissions()->GetBanTimeRemainingSecs(PlayerPermissions::eLocks::chat_messages);
}

void ShowChatLock(int seconds) {
    MessageDialog::Show(KW::Frontend::Localization::Format("TEXT_TempBan_ChatMessages",
                                                           KW::Frontend::TimeString::FormatSecondsAsTime(seconds)),
                        "TEXT_OK");
}

bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

}  // namespace

ENGINE_REGISTER(ClanChatWidget);
ENGINE_REGISTER(ClanChatMessageItem);
ENGINE_REGISTER(ClanChatSystemItem);
ENGINE_REGISTER(ClanLastSentMessageWidget);

void ClanChatWidget::Describe(Type<ClanChatWidget>& type) {
    type.Field("m_inputField", &ClanChatWidget::m_inputField)
        .Field("m_inspectedMessageItem", &ClanChatWidget::m_inspectedMessageItem)
        .Handler("OnMessageUpdated", &ClanChatWidget::OnMessageUpdated)
        .Handler("CheckForDraft", &ClanChatWidget::CheckForDraft)
        .Handler("OnSendMessage", &ClanChatWidget::OnSendMessage)
        .Handler("OnBeginDrag", &ClanChatWidget::OnBeginDrag)
        .Handler("OnEndDrag", &ClanChatWidget::OnEndDrag)
        .Handler("SetInspectDialog", &ClanChatWidget::SetInspectDialog)
        .Handler("DeleteInspected", &ClanChatWidget::DeleteInspected);
}

// An input field assigned through Describe wins; the search among the children is the fallback.
void ClanChatWidget::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    if (!m_inputField) m_inputField = GetComponentInChildren<InputField>(true);
    if (m_inputField)
        m_inputField->onValidateInput = [](const std::string& text, int index, char32_t added) {
            return KW::StringUtils::ValidateChatMessage(text, index, added);
        };
}

// Paired with OnDisable, so a disabled widget raises no lock dialog when the permissions change.
void ClanChatWidget::OnEnable() {
    if (const auto player = PlayerData::Instance())
        PlayerData::GetPermissions()->m_permissionsChangedEvent.Add(this, &ClanChatWidget::OnPermissionsChanged);
}

void ClanChatWidget::OnDisable() {
    if (const auto player = PlayerData::Instance())
        PlayerData::GetPermissions()->m_permissionsChangedEvent.Remove(this, &ClanChatWidget::OnPermissionsChanged);
}

// Read anew on each call, so parameters that load late replace the 350. The input field's own
// characterLimit is set in OnScreenActivated and keeps the value of that moment.
int ClanChatWidget::MessageLimit() const {
    return ClanParams::Instance() ? ClanParams::Instance()->m_clanMessageLimit : 350;
}

// The order matters: the scroll view is looked up from the populator, and Refresh returns early
// until the populator is known.
void ClanChatWidget::OnScreenActivated() {
    m_dd->SetVariable("inspectDialog", false);
    CheckForDraft();
    m_populator = GetComponentInChildren<KW::Frontend::UIMultiGridTypePopulator>(true);
    if (m_inputField) m_inputField->characterLimit = MessageLimit();
    m_scrollRect = m_populator ? m_populator->GetComponentInParent<ScrollView>(true) : nullptr;
    Refresh();
    // While the object is inactive the scroll waits in m_resetOnEnable, and Update carries it out.
    if (GetSceneObject()->ActiveInHierarchy())
        ScrollToNewest();
    else
        m_resetOnEnable = true;

    const auto chat = ClanChatController::Instance();
    if (!chat) return;
    // Removing first keeps one subscription if the screen is activated twice with no disable
    // between. Otherwise each event would rebuild the list twice.
    chat->m_joinedChatRoomEvents.Remove(this, &ClanChatWidget::Refresh);
    chat->m_joinedChatRoomEvents.Add(this, &ClanChatWidget::Refresh);
    chat->m_messageRecievedEvents.Remove(this, &ClanChatWidget::OnMessageRecieved);
    chat->m_messageRecievedEvents.Add(this, &ClanChatWidget::OnMessageRecieved);
}

void ClanChatWidget::OnScreenDisabled() {
    if (const auto chat = ClanChatController::Instance()) {
        chat->m_joinedChatRoomEvents.Remove(this, &ClanChatWidget::Refresh);
        chat->m_messageRecievedEvents.Remove(this, &ClanChatWidget::OnMessageRecieved);
    }
}

void ClanChatWidget::Update() {
    // The exchange clears the flag as it reads it, so the view jumps once and the player can
    // scroll freely afterwards.
    if (std::exchange(m_resetOnEnable, false)) ScrollToNewest();
}

// Rebuilds the rows from the controller's whole list. The callback names the row type: "msg" for a
// player's line, "notice" for everything else, including data that is no Message. Without a
// controller or a populator the rows and variables stay as they were.
void ClanChatWidget::Refresh() {
    const auto chat = ClanChatController::Instance();
    if (!chat || !m_populator) return;
    m_populator->Populate(chat->ChatMessages(), [](const Value& data) {
        const auto message = data.AsRef<Message>();
        return message && message->m_type == kChatLine ? std::string(kChatLine) : std::string("notice");
    });
    m_dd->SetVariable("has_messages", !chat->ChatMessages().empty());
    CheckForUnseenMessages();
}

void ClanChatWidget::CheckForUnseenMessages() {
    m_dd->SetVariable("unseenMessageCount", ClanChat::CountUnreadFromOthers());
}

void ClanChatWidget::MarkMessagesSeen() {
    const auto chat = ClanChatController::Instance();
    if (!chat || !m_dd) return;
    // Stored before Refresh, which counts the unread lines again from this preference; the other
    // way round it would publish the old count. The time comes from the synced clock, the same one
    // the rows compare with m_ts.
    KW::PerPlayerPrefs::SetDouble(ClanChat::LastSeenKey(chat->ClanId()), KW::SyncedTime::GetCurrentTimeInSeconds());
    m_dd->SetVariable("unseenMessageCount", 0);
    Refresh();
}

// Position 0 is the newest end, as in ScrollToNewest. A y of 0.015 still counts as being there,
// 0.05 as reading older lines. Without a scroll view the answer is true, which does no harm
// because ScrollToNewest then does nothing.
bool ClanChatWidget::IsAtNewest() const {
    return !m_scrollRect || m_scrollRect->NormalizedPosition().y <= kNewestSlack;
}

void ClanChatWidget::ScrollToNewest() {
    if (m_scrollRect) m_scrollRect->SetVerticalNormalizedPosition(0);
}

void ClanChatWidget::OnMessageRecieved(const Ref<Message>&, const std::vector<Ref<Message>>&) {
    // A player reading older lines stays where he is; at the newest end the view follows.
    const bool follow = !m_isDragging && IsAtNewest();
    // The position had to be read before this call: new rows lengthen the list and shift the
    // normalized position, so a view that was at the end could seem to have left it.
    Refresh();
    if (follow) ScrollToNewest();
}

void ClanChatWidget::OnMessageUpdated(const std::string& text) {
    m_message = FirstCharacters(text, std::size_t(MessageLimit()));
    m_dd->SetVariable("message", m_message, false);
}

// Prefers the field's text, since m_message changes only when OnMessageUpdated runs. Blank text is
// no draft but still uses up room: three spaces under a limit of 350 give hasDraft false and 347
// characters left.
void ClanChatWidget::CheckForDraft() {
    const std::string text = m_inputField ? m_inputField->GetText() : m_message;
    m_dd->SetVariables(
        {{"hasDraft", !IsBlank(text)}, {"remainingCharacters", MessageLimit() - int(CountCharacters(text))}});
}

void ClanChatWidget::OnSendMessage() {
    // Takes the text from the field once more, so that sending does not depend on an update event
    // having arrived for the last character.
    if (m_inputField) OnMessageUpdated(m_inputField->GetText());
    if (IsBlank(m_message)) return;
    // This check and the one for the controller come before anything is cleared, so a player who
    // is locked out or has no chat keeps his draft.
    if (const int locked = ChatLockSeconds(); locked > 0) return ShowChatLock(locked);
    const auto chat = ClanChatController::Instance();
    if (!chat) return;
    // m_message is already cut to MessageLimit, so the shorter limit wins: a field limit of 200
    // under a MessageLimit of 350 sends at most 200 characters.
    const int limit = m_inputField && m_inputField->characterLimit > 0 ? m_inputField->characterLimit : MessageLimit();
    chat->SendChatMessage(FirstCharacters(m_message, std::size_t(limit)));
    m_message.clear();
    // The field is emptied without its change event, so the draft variables are reset by hand
    // below.
    if (m_inputField) m_inputField->SetTextWithoutNotify("");
    m_dd->SetVariables({{"message", ""}, {"hasDraft", false}, {"remainingCharacters", MessageLimit()}});
    ScrollToNewest();
}

// Runs on every permission change, but speaks up only while a chat lock is in force; a lifted lock
// passes silently.
void ClanChatWidget::OnPermissionsChanged() {
    if (const int locked = ChatLockSeconds(); locked > 0) ShowChatLock(locked);
}

// Closing also drops the held message, so a DeleteInspected that arrives afterwards finds nothing
// to delete.
void ClanChatWidget::SetInspectDialog(bool enable) {
    if (!enable) m_inspected = nullptr;
    if (m_dd) m_dd->SetVariable("inspectDialog", enable);
}

// The role is the player's own in the clan being viewed; with no such clan it is kNoRole. A null
// message, as from a row not yet filled, is turned away here too.
void ClanChatWidget::InspectChatMessage(const Ref<Message>& message) {
    const auto clan = PlayerClanData::Instance()->GetCurrentViewedClan();
    const int role = clan ? clan->GetMemberRole(OwnId()) : KW::Server::ClanData::kNoRole;
    if (!message || (role != int(ClanRoles::eRole::LEADER) && role != int(ClanRoles::eRole::OWNER))) return;
    m_inspected = message;
    // Fills the panel's item through the same method as the rows of the list, so both show the
    // line alike. The index is ignored there.
    if (m_inspectedMessageItem) m_inspectedMessageItem->OnInitItem(0, Value(message));
    m_dd->SetVariable("inspectDialog", true);
}

void ClanChatWidget::DeleteInspected() {
    // Taken out before anything is sent, so a second tap finds null and submits no second request.
    const Ref<Message> message = std::exchange(m_inspected, nullptr);
    if (!message) return;
    // Submitted whether or not a chat controller exists; the controller is told as well when there
    // is one.
    Make<KW::Server::ChatMessageDeleteLogic>(*message)->Submit();
    if (const auto chat = ClanChatController::Instance()) chat->DeleteChatMessage(message);
    m_dd->SetVariable("inspectDialog", false);
}

void ClanChatMessageItem::Describe(Type<ClanChatMessageItem>& type) {
    type.Handler("Click", &ClanChatMessageItem::Click).Handler("OnPlayerClick", &ClanChatMessageItem::OnPlayerClick);
}

void ClanChatMessageItem::OnInitItem(int, const Value& data) {
    Message = data.AsRef<KW::Server::ChatRoom::Message>();
    m_dd = GetComponent<UIDataDictionary>();
    if (!Message || !m_dd) return;
    const bool isPlayer = Message->m_playerId == OwnId();
    // A row taken again keeps nothing of the line before, such as the player's own avatar.
    m_dd->ReplaceVariables(Message->Data);
    // This and the overrides below must follow ReplaceVariables, or the message's own data would
    // replace them.
    m_dd->SetVariable("is_player", isPlayer);
    // The line's text is drawn as the player wrote it; a deleted line says so in the player's language instead.
    if (Message->Data.Get("deleted").ToBool())
        m_dd->SetVariable("message", KW::Frontend::Localization::Get("TEXT_MessageDeleted"));
    // The current avatar, not the one stored with the line, so the player's older lines show it
    // too.
    if (isPlayer) m_dd->SetVariable("avatar", PlayerData::Instance()->PlayerAvatar());
    m_ts = Message->m_ts;
    // Published here because m_updateTimer is not reset for a reused row: with 45 seconds left on
    // it, the row would show the age of its former line until then.
    PublishAge();
}

void ClanChatMessageItem::Update() {
    m_updateTimer -= Time::DeltaTime();
    if (m_updateTimer > 0) return;
    m_updateTimer = TIME_UPDATE;
    PublishAge();
}

// The age in seconds: a line stamped 1000 and drawn at 1090 gives 90.
void ClanChatMessageItem::PublishAge() {
    if (m_dd) m_dd->SetVariable("time_label", KW::SyncedTime::GetCurrentTimeInSeconds() - m_ts);
}

// A row outside a ClanChatWidget ignores the tap. Whether the player may inspect the line is
// decided in InspectChatMessage.
void ClanChatMessageItem::Click() {
    if (const auto widget = GetComponentInParent<ClanChatWidget>()) widget->InspectChatMessage(Message);
}

void ClanChatMessageItem::OnPlayerClick() {
    if (Message && !Message->m_playerId.empty()) GamerCardDialog::Show(Message->m_playerId);
}

void ClanChatSystemItem::OnInitItem(int, const Value& data) {
    const auto message = data.AsRef<KW::Server::ChatRoom::Message>();
    const auto dd = GetComponent<UIDataDictionary>();
    if (!dd || !message) return;
    dd->ReplaceVariables(message->Data);
    // A notice of type "joined", for example, looks for the key "TEXT_ClanNotice_joined".
    const std::string key = "TEXT_ClanNotice_" + message->GetStringData("type");
    // A player who never chose a name goes by the default one, as in the list of members.
    const auto nameIn = [&](std::string_view field) {
        const std::string name = message->GetStringData(field);
        return name.empty() ? KW::Frontend::Localization::Get("TEXT_DefaultPlayerName") : name;
    };
    // A type with no text of its own falls back to the general notice instead of showing a raw
    // key. Both names are passed whatever the type.
    dd->SetVariable("text", KW::Frontend::Localization::Exists(key)
                                ? KW::Frontend::Localization::Format(key, nameIn("name"), nameIn("target_name"))
                                : KW::Frontend::Localization::Get("TEXT_ClanNotice"));
}

void ClanLastSentMessageWidget::Describe(Type<ClanLastSentMessageWidget>& type) {
    type.Handler("OnPlayerClicked", &ClanLastSentMessageWidget::OnPlayerClicked);
}

// m_dd must be set before ShowInitialMessage, which writes to it unchecked. The placeholder or
// latest line is shown even if no controller exists to follow.
void ClanLastSentMessageWidget::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    ShowInitialMessage();
    const auto chat = ClanChatController::Instance();
    if (!chat) return;
    chat->m_messageRecievedEvents.Remove(this, &ClanLastSentMessageWidget::OnMessageReceived);
    chat->m_messageRecievedEvents.Add(this, &ClanLastSentMessageWidget::OnMessageReceived);
    chat->m_joinedChatRoomEvents.Remove(this, &ClanLastSentMessageWidget::ShowInitialMessage);
    chat->m_joinedChatRoomEvents.Add(this, &ClanLastSentMessageWidget::ShowInitialMessage);
}

void ClanLastSentMessageWidget::OnScreenDisabled() {
    if (const auto chat = ClanChatController::Instance()) {
        chat->m_messageRecievedEvents.Remove(this, &ClanLastSentMessageWidget::OnMessageReceived);
        chat->m_joinedChatRoomEvents.Remove(this, &ClanLastSentMessageWidget::ShowInitialMessage);
    }
}

void ClanLastSentMessageWidget::ShowInitialMessage() {
    // The clan as it is viewed now: the screen stays active under the screens where the player joins a clan or waits
    // for his application, and the chat of the clan that took him is joined later.
    m_clanData = PlayerClanData::Instance()->GetCurrentViewedClan();
    const auto chat = ClanChatController::Instance();
    // A clan with the id 42 has the room "clan:42". The comparison below keeps out lines of
    // another room, since the viewed clan need not be the one whose chat is held.
    const std::string room = m_clanData ? "clan:" + m_clanData->m_clanId : "";
    if (chat) {
        const auto& messages = chat->ChatMessages();
        // Walks back from the end of the list, where the newest line is. ShowMessage publishes as
        // it tests: it refuses a notice without writing anything, and the search goes on to older
        // lines.
        for (auto message = messages.rbegin(); message != messages.rend(); ++message)
            if ((*message)->GetStringData("room_id", (*message)->m_roomId) == room && ShowMessage(*message)) return;
    }
    // The -1 stops Update from publishing ages and lets the next line received pass the comparison
    // in OnMessageReceived. Clearing the player id makes a tap on the placeholder do nothing.
    m_updateTs = -1;
    m_lastPlayerId.clear();
    m_dd->SetVariables({{"name", "TEXT_System"}, {"avatar", ""}, {"message", "TEXT_NoMessages"}, {"ts", 0}});
}

bool ClanLastSentMessageWidget::ShowMessage(const Ref<Message>& message) {
    if (!message || message->m_type != kChatLine) return false;
    m_lastPlayerId = message->m_playerId;
    m_dd->SetVariable("message", message->GetStringData("message"));
    // Name and avatar come from the member list where possible, not from the copy in the message.
    // An owner missing from that list keeps what the message carries; any other sender is shown as
    // a former member.
    const auto member = m_clanData ? m_clanData->GetMember(message->m_playerId) : nullptr;
    if (member) {
        m_dd->SetVariables({{"name", member->m_name}, {"avatar", member->m_avatar}});
    } else if (m_clanData && message->m_playerId == m_clanData->m_ownerId) {
        m_dd->SetVariables({{"name", message->GetStringData("name")}, {"avatar", message->GetStringData("avatar")}});
    } else {
        m_dd->SetVariables({{"name", "TEXT_ExMember"}, {"avatar", "default"}});
    }
    m_updateTs = message->m_ts;
    // Makes the next Update publish the age at once instead of after the rest of the last minute.
    m_updateTime = 0;
    return true;
}

void ClanLastSentMessageWidget::OnMessageReceived(const Ref<Message>& message, const std::vector<Ref<Message>>&) {
    // A line confirmed late does not take the place of a newer one.
    if (message && message->m_ts >= m_updateTs) ShowMessage(message);
}

void ClanLastSentMessageWidget::Update() {
    // Nothing to count while the placeholder is up, so its "ts" stays at 0.
    if (m_updateTs <= 0 || !m_dd) return;
    m_updateTime -= Time::DeltaTime();
    if (m_updateTime > 0) return;
    m_updateTime = TIME_UPDATE;
    m_dd->SetVariable("ts", KW::SyncedTime::GetCurrentTimeInSeconds() - m_updateTs);
}

void ClanLastSentMessageWidget::OnPlayerClicked() {
    if (!m_lastPlayerId.empty()) GamerCardDialog::Show(m_lastPlayerId);
}

}  // namespace Brim
