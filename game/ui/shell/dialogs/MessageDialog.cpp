/*
 * Turns each Show call into a flow event with a set of named variables, and hands the callback on
 * to Open. The dialogs differ in their event, their variables and whether the answer carries a
 * bool. A click component shows a plain message from its own two fields.
 */
#include "game/ui/shell/dialogs/MessageDialog.h"

#include "engine/core/Type.h"
#include "engine/ui/events/EventHandlers.h"

namespace Brim {

using namespace Engine;

namespace {

// Only an empty text is replaced; one made of spaces counts as given.
std::string OrDefault(const std::string& text, const char* fallback) { return text.empty() ? fallback : text; }

class ShowMessageOnClick final : public Component, public IPointerClickHandler {
public:
    static void Describe(Type<ShowMessageOnClick>& type) {
        type.Field("m_message", &ShowMessageOnClick::m_message)
            .Field("m_buttonText", &ShowMessageOnClick::m_buttonText);
    }

    void OnPointerClick(PointerEventData&) override { MessageDialog::Show(m_message, m_buttonText); }

private:
    // A component whose fields are left alone shows these starting values.
    std::string m_message = "TEXT_";
    std::string m_buttonText = "TEXT_Ok";
};

}  // namespace

ENGINE_REGISTER(MessageDialog);
ENGINE_REGISTER(TitledMessageDialog);
ENGINE_REGISTER(SuccessfulActionDialog);
ENGINE_REGISTER(MessageTimerDialog);
ENGINE_REGISTER(ShowMessageOnClick);

void MessageDialog::Describe(Type<MessageDialog>& type) {
    type.Handler("OnConfirmClicked", &MessageDialog::OnConfirmClicked);
}

void MessageDialog::Show(const std::string& message, const std::string& buttonText, Callback<> callback) {
    // The keys are the variable names the screen receives, so they have to stay in step with its
    // bindings.
    Open("ON_MESSAGE", {{"message", message}, {"button_text", buttonText}}, std::move(callback));
}

void TitledMessageDialog::Describe(Type<TitledMessageDialog>& type) {
    type.Handler("OnConfirmClicked", &TitledMessageDialog::OnConfirmClicked);
}

void TitledMessageDialog::Show(const std::string& title, const std::string& message, const std::string& buttonText,
                               Callback<> callback) {
    Open("ON_TITLED_MESSAGE", {{"title", title}, {"message", message}, {"button_text", buttonText}},
         std::move(callback));
}

void SuccessfulActionDialog::Describe(Type<SuccessfulActionDialog>& type) {
    type.Handler("OnConfirmClicked", &SuccessfulActionDialog::OnConfirmClicked);
}

void SuccessfulActionDialog::Show(const std::string& title, const std::string& message, const std::string& buttonText,
                                  Callback<> callback) {
    // Each text falls back on its own: an empty title and button with the message "TEXT_Saved"
    // keep that message and take the other two defaults.
    Open("ON_SUCCESSFUL_ACTION",
         {{"title", OrDefault(title, "TEXT_DefaultSuccessfulActionTitle")},
          {"message", OrDefault(message, "TEXT_DefaultSuccessfulActionMessage")},
          {"button_text", OrDefault(buttonText, "TEXT_DefaultSuccessfulActionButtonText")}},
         std::move(callback));
}

void MessageTimerDialog::Describe(Type<MessageTimerDialog>& type) {
    type.Handler("OnAccept", &MessageTimerDialog::OnAccept);
}

// The time stamp is a moment and not a length, and is passed on as it is. With allowReject false
// the reject text is still sent, and OnAccept does not check the flag, so keeping the reject
// button away is up to the screen.
void MessageTimerDialog::Show(const std::string& title, const std::string& message, const std::string& timerHeader,
                              double timeStamp, Callback<bool> callback, const std::string& acceptText,
                              const std::string& rejectText, bool allowReject) {
    Open("ON_TIMER_MESSAGE",
         {{"title", title},
          {"message", message},
          {"timer_header", timerHeader},
          {"timer_ts", timeStamp},
          {"accept_text", acceptText},
          {"reject_text", rejectText},
          {"allow_reject", allowReject}},
         std::move(callback));
}

}  // namespace Brim
