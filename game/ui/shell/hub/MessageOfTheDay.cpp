/*
 * Brings up the messages of the day and pages through them. CheckMessagesOfTheDay fetches the list
 * and hands it over through InitScreen, which keeps it in g_messages; the screen reads it from
 * there on activation, fills its slots and shows the first page. Page changes come from the page
 * view through OnSetMessage to SetMessage, which publishes the page's values and marks the message
 * seen. The list must be given before the screen activates, and is cleared when the screen is
 * disabled.
 */
#include "game/ui/shell/hub/MessageOfTheDay.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
#include "framework/frontend/scrolling/ScrollSnapRect.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/playerdata/PlayerData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/navigation/QuickNav.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

namespace {

/// Given before the screen opens, and dropped when it closes.
Global<MessageOfTheDayScreen::Messages> g_messages;

/// Keys of a message that name textures.
constexpr const char* kTextureKeys[] = {"image", "background"};

/// Decides, as the front end starts, whether the messages come up: "ON_MESSAGE" to its own graph, with the list
/// given to the screen. Otherwise, and during a lesson, it finishes.
class CheckMessagesOfTheDay final : public GraphAction {
    void OnEnter() override {
        const auto tutorial = TutorialManager::Instance();
        if (!tutorial || !tutorial->IsActive()) {
            MessageOfTheDayScreen::Messages messages = PlayerData::GetPlayerMessageOfTheDayData()->GetNextMessages();
            if (!messages.empty()) {
                MessageOfTheDayScreen::InitScreen(std::move(messages));
                return SendEvent("ON_MESSAGE");
            }
        }
        Finish();
    }
};
ENGINE_REGISTER(CheckMessagesOfTheDay);

/// The message's values over the defaults. A texture's name comes from the server, and is refused unless it is a
/// plain name.
Dictionary ValuesOf(const PlayerMessageOfTheDayData::Message& message, const Dictionary& defaults) {
    // Works on a copy, since the screen uses its defaults again for the next message. The texture
    // keys are checked after the merge, so a default is held to the same rule, and a value that is
    // not text is replaced too.
    const Dictionary values = defaults.Copy();
    for (const auto& [key, value] : message.Data) values.Set(key, value);
    for (const char* key : kTextureKeys) {
        const Value& name = values.Get(key);
        if (!name.IsText() || !IsPlainTextureName(name.AsText())) values.Set(key, "");
    }
    return values;
}

}  // namespace

ENGINE_REGISTER(MessageOfTheDayMessage);

void MessageOfTheDayMessage::SetMessage(const PlayerMessageOfTheDayData::Message* message) {
    GetSceneObject()->SetActive(message != nullptr);
    if (message) GetComponent<UIDataDictionary>()->SetVariables(ValuesOf(*message, {{"icon", "campaign"}}));
}

ENGINE_REGISTER(MessageOfTheDayScreen);

void MessageOfTheDayScreen::Describe(Type<MessageOfTheDayScreen>& type) {
    type.Field("m_pageView", &MessageOfTheDayScreen::m_pageView)
        .Field("m_messageSlots", &MessageOfTheDayScreen::m_messageSlots)
        .Handler("OnButtonClicked", &MessageOfTheDayScreen::OnButtonClicked)
        .Handler("OnClose", &MessageOfTheDayScreen::OnClose);
}

void MessageOfTheDayScreen::InitScreen(Messages messages) { *g_messages = std::move(messages); }

void MessageOfTheDayScreen::Awake() {
    m_defaults = {{"message_layout", "left"},
                  {"image_layout", "right"},
                  {"background", ""},
                  {"image", ""},
                  {"enable_close", "True"}};
    if (m_pageView) m_pageView->OnPageSet.Add(this, &MessageOfTheDayScreen::OnSetMessage);
}

void MessageOfTheDayScreen::OnScreenActivated() {
    const Messages& messages = *g_messages;
    m_messageCount = static_cast<int>(messages.size());
    if (messages.empty()) return OnClose();
    // Slots and messages need not match in number: with 2 messages and 3 slots the third slot gets
    // null and hides, while messages beyond the last slot get none.
    for (int slot = 0; slot < std::ssize(m_messageSlots); ++slot)
        m_messageSlots[slot]->SetMessage(slot < m_messageCount ? messages[slot].Get() : nullptr);
    // Back on the first page, the page view tells of it unless it was there already.
    m_index = -1;
    if (m_pageView) m_pageView->Refresh();
    // An index other than 0 means that Refresh did not lead to SetMessage for the first page, so
    // it is shown directly. Without this test the page could be logged twice.
    if (m_index != 0) SetMessage(0, *messages.front());
}

void MessageOfTheDayScreen::OnScreenDisabled() { g_messages->clear(); }

void MessageOfTheDayScreen::SetMessage(int index, const PlayerMessageOfTheDayData::Message& message) {
    m_index = index;
    const Dictionary values = ValuesOf(message, m_defaults);
    List pips;
    // A single message gets no pips. With three messages and index 1 the pips read Empty, Active,
    // Empty, and both arrows are enabled.
    for (int pip = 0; m_messageCount > 1 && pip < m_messageCount; ++pip)
        pips.Add(Dictionary{{"state", pip == index ? "Active" : "Empty"}});
    // Set after the merge, so these derived values win over keys of the same name in the message's
    // data.
    values.Set("enable_timer", message.Data.Has("ts"));
    values.Set("enable_button", message.Data.Has("button"));
    const Value& button = message.Data.Get("button");
    values.Set("button_text", button.IsDictionary() ? button.AsDictionary().Get("text") : Value(""));
    values.Set("enable_prev", index > 0);
    values.Set("enable_next", index < m_messageCount - 1);
    values.Set("pips", pips);
    GetComponent<UIDataDictionary>()->SetVariables(values);

    // Runs for each page brought to the front, so paging back to a message logs it again.
    KW::CoreAnalytics::Log("motd_open", {{"id", message.Id}}, KW::CoreAnalytics::EVENT_STREAM);
    PlayerData::GetPlayerMessageOfTheDayData()->SetSeen(message);
}

void MessageOfTheDayScreen::OnSetMessage(int index) {
    // Page news can come when the list is empty, as it is once the screen has been disabled; the
    // range test drops it, as it does a page without a message.
    if (index >= 0 && index < std::ssize(*g_messages)) SetMessage(index, *g_messages->at(index));
}

void MessageOfTheDayScreen::OnButtonClicked() {
    const Messages& messages = *g_messages;
    if (m_index >= std::ssize(messages)) return OnClose();
    const Value& button = messages[m_index]->Data.Get("button");
    // Copied into a string of its own before OnClose, as closing the screen clears g_messages, the
    // list through which button was reached. An action not listed below only closes the screen.
    const std::string action = button.IsDictionary() && button.AsDictionary().Get("action").IsText()
                                   ? button.AsDictionary().Get("action").AsText()
                                   : std::string();
    OnClose();
    const auto menu = QuickNav::Instance();
    if (!menu) return;
    if (action == "calendar") return menu->OnCalendarClicked();
    if (action == "shop") return menu->OnShopClicked();
    if (action == "modes") menu->OnModeSelectClicked();
}

void MessageOfTheDayScreen::OnClose() { GetComponent<KW::Frontend::FEScreen>()->SendFlowEvent("ON_BACK"); }

}  // namespace Brim
