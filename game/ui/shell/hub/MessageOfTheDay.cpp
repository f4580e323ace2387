#include "game/ui/shell/hub/MessageOfTheDay.h"

#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreen.h"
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

}  // namespace

ENGINE_REGISTER(MessageOfTheDayScreen);

void MessageOfTheDayScreen::Describe(Type<MessageOfTheDayScreen>& type) {
    type.Handler("OnNext", &MessageOfTheDayScreen::OnNext)
        .Handler("OnPrevious", &MessageOfTheDayScreen::OnPrevious)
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
}

void MessageOfTheDayScreen::OnScreenActivated() {
    const Messages& messages = *g_messages;
    m_messageCount = static_cast<int>(messages.size());
    if (messages.empty()) return OnClose();
    SetMessage(0, *messages.front());
}

void MessageOfTheDayScreen::OnScreenDisabled() { g_messages->clear(); }

void MessageOfTheDayScreen::SetMessage(int index, const PlayerMessageOfTheDayData::Message& message) {
    m_index = index;
    const Dictionary values = m_defaults.Copy();
    for (const auto& [key, value] : message.Data) values.Set(key, value);
    // A texture's name comes from the server, and is refused unless it is a plain name.
    for (const char* key : kTextureKeys) {
        const Value& name = values.Get(key);
        if (!name.IsText() || !IsPlainTextureName(name.AsText())) values.Set(key, "");
    }
    List pips;
    for (int pip = 0; m_messageCount > 1 && pip < m_messageCount; ++pip)
        pips.Add(Dictionary{{"state", pip == index ? "Active" : "Empty"}});
    values.Set("enable_timer", message.Data.Has("ts"));
    values.Set("enable_button", message.Data.Has("button"));
    const Value& button = message.Data.Get("button");
    values.Set("button_text", button.IsDictionary() ? button.AsDictionary().Get("text") : Value(""));
    values.Set("enable_prev", index > 0);
    values.Set("enable_next", index < m_messageCount - 1);
    values.Set("pips", pips);
    GetComponent<UIDataDictionary>()->SetVariables(values);

    KW::CoreAnalytics::Log("motd_open", {{"id", message.Id}}, KW::CoreAnalytics::EVENT_STREAM);
    PlayerData::GetPlayerMessageOfTheDayData()->SetSeen(message);
}

void MessageOfTheDayScreen::OnSetMessage(int index) {
    if (index >= 0 && index < std::ssize(*g_messages)) SetMessage(index, *g_messages->at(index));
}

void MessageOfTheDayScreen::OnButtonClicked() {
    const Messages& messages = *g_messages;
    if (m_index >= std::ssize(messages)) return OnClose();
    const Value& button = messages[m_index]->Data.Get("button");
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
