/*
 * Lets the player type a name or step through suggested ones, then has it saved. Both ways pass
 * through OnSetName, which keeps the name in m_name and shows it; submitting hands it to the
 * SetNameWidget on the same object, which talks to the server and calls OnNameSuccess once the
 * name is accepted. Suggestions arrive in batches, and a batch is used up before another is
 * requested. Awake has to find both components before the screen is activated.
 */
#include "game/ui/shell/account/ForceSetNameScreen.h"

#include "engine/core/Type.h"
#include "engine/ui/controls/InputField.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/config/client/ProfileParams.h"
#include "game/ui/shell/account/SetNameWidget.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::FEFlowController;
using KW::Frontend::UIDataDictionary;
using KW::Server::GenericServerTransactionLogic;
using KW::Server::TransactionLogic;

ENGINE_REGISTER(ForceSetNameScreen);

void ForceSetNameScreen::Describe(Type<ForceSetNameScreen>& type) {
    type.Handler("OnSetName", &ForceSetNameScreen::OnSetName)
        .Handler("OnSubmitName", &ForceSetNameScreen::OnSubmitName)
        .Handler("OnGenerateRandomName", &ForceSetNameScreen::OnGenerateRandomName);
}

void ForceSetNameScreen::Awake() {
    m_dd = GetComponent<UIDataDictionary>();
    m_setNameWidget = GetComponent<SetNameWidget>();
}

void ForceSetNameScreen::OnScreenActivated() {
    // Init writes the stored name to "name" in the same dictionary, so the reset below has to come
    // after it for the field to start empty.
    m_setNameWidget->Init({this, &ForceSetNameScreen::OnNameSuccess});
    m_name.clear();
    // The field takes as many characters as the server does, and the hint says how many.
    const auto limits = ProfileParams::Instance();
    // A layout without an input field still works; only the limit is left out.
    if (const Handle<InputField> field = GetComponentInChildren<InputField>(true))
        field->characterLimit = limits->m_playerNameLimit;
    m_dd->SetVariables({{"name", ""},
                        {"is_name_set", false},
                        {"is_busy", false},
                        {"name_hint", limits->NameLengthText("TEXT_ForceSetName_Hint")}});
}

void ForceSetNameScreen::OnSetName(const std::string& name) {
    m_name = name;
    m_dd->SetVariables({{"is_name_set", !name.empty()}, {"name", name}});
}

// An empty name is passed on too: the widget then sends nothing and puts its own current name back
// in "name".
void ForceSetNameScreen::OnSubmitName() { m_setNameWidget->OnSetName(m_name); }

void ForceSetNameScreen::OnGenerateRandomName() {
    if (!m_nameSuggestions.empty()) {
        // Moved into a local before pop_back destroys the element. A batch of A, B, C is shown as
        // C, B, A.
        const std::string name = std::move(m_nameSuggestions.back());
        m_nameSuggestions.pop_back();
        return OnSetName(name);
    }
    // "is_busy" is also the guard against a second request while one is under way.
    if (m_dd->GetVariable("is_busy") == Value(true)) return;
    m_dd->SetVariable("is_busy", true);
    Make<GenericServerTransactionLogic>("getPlayerNameSuggestions", TransactionLogic::ORDER_DEPENDENT)
        ->Submit({this, &ForceSetNameScreen::OnNameSuggestion});
}

void ForceSetNameScreen::OnNameSuggestion(const Ref<TransactionLogic>& request) {
    m_nameSuggestions.clear();
    if (const auto& result = request.As<GenericServerTransactionLogic>()->GetResult()) {
        const Value names = result->Get("suggested_names");
        // Anything but a list counts as an empty one, and entries that are empty or not text are
        // dropped.
        for (const Value& name : names.IsList() ? names.AsList() : List{})
            if (name.IsText() && !name.AsText().empty()) m_nameSuggestions.push_back(name.AsText());
    }
    // Cleared after a failed request as well, or no later press could ask again.
    m_dd->SetVariable("is_busy", false);
    // An answer with no names waits for the next press, or the screen would ask for ever.
    if (!m_nameSuggestions.empty()) OnGenerateRandomName();
}

// By now the widget has already stored the accepted name in PlayerData.
void ForceSetNameScreen::OnNameSuccess() { FEFlowController::Instance()->SendFlowEvent("ON_DONE"); }

}  // namespace Brim
