/*
 * Puts localised texts into UI controls and graph variables. The Localize component looks its key
 * up when it starts and at each later enabling, while LocalizeDropdown fills its options once, in
 * Awake. The graph action of the same name lives in its own namespace and writes to a variable
 * instead of a control.
 */
#include "framework/presentation/localisation/Localize.h"

#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Dropdown.h"
#include "framework/core/utils/StateMachineVariableUtils.h"
#include "framework/presentation/localisation/Localization.h"

namespace KW::Frontend {

ENGINE_REGISTER(Localize);
ENGINE_REGISTER(LocalizeDropdown);

void Localize::Describe(Engine::Type<Localize>& type) {
    type.Field("key", &Localize::key).Names("text key").Handler("OnLocalize", &Localize::OnLocalize);
}

void Localize::Start() {
    m_hasStarted = true;
    OnLocalize();
}

void Localize::OnEnable() {
    // An enabling that comes before Start is skipped, since Start does that first lookup itself.
    if (m_hasStarted) OnLocalize();
}

void Localize::OnLocalize() {
    // The label's text is taken as the key only while key is empty. From then on key is set, so a
    // translated text on the label is never mistaken for a key.
    if (const auto label = GetComponent<Engine::Text>(); label && key.empty()) key = label->GetText();
    SetValue(Localization::Get(key));
}

void Localize::SetValue(const std::string& value) {
    if (const auto label = GetComponent<Engine::Text>(); label && !value.empty()) label->SetText(value);
}

void LocalizeDropdown::Describe(Engine::Type<LocalizeDropdown>& type) {
    type.Field("m_optionIds", &LocalizeDropdown::m_optionIds).Names("text key");
}

void LocalizeDropdown::Awake() {
    const auto dropdown = GetComponent<Engine::Dropdown>();
    dropdown->ClearOptions();
    for (const std::string& id : m_optionIds) dropdown->AddOption(Localization::Get(id));
}

namespace FsmActions {

/// Stores the text of a key in a variable, with other variables as its parameters. Graphs name it FsmActions.Localize.
class Localize final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<Localize>& type) {
        type.Field("m_stringId", &Localize::m_stringId)
            .Names("text key")
            .Field("m_parameterNames", &Localize::m_parameterNames)
            .Field("m_storeResult", &Localize::m_storeResult)
            .Names("variable")
            .Field("m_everyFrame", &Localize::m_everyFrame);
    }

private:
    void OnEnter() override {
        DoAction();
        // With m_everyFrame the action stays active, and OnUpdate looks the text up again so that
        // changed variables show.
        if (!m_everyFrame) Finish();
    }
    void OnUpdate() override { DoAction(); }

    void DoAction() {
        std::vector<Engine::Value> parameters;
        // The order of the names sets the order of the parameters that the text is formatted with.
        for (const std::string& name : m_parameterNames)
            parameters.push_back(StateMachineVariableUtils::GetVariableValue(Variables().Find(name)));
        // Without parameters the text is fetched as it stands and does not go through formatting.
        Variables().Set(m_storeResult, parameters.empty() ? Localization::Get(m_stringId)
                                                          : Localization::FormatValues(m_stringId, parameters));
    }

    std::string m_stringId;
    std::vector<std::string> m_parameterNames;
    std::string m_storeResult;
    bool m_everyFrame = false;
};

ENGINE_REGISTER(Localize);

}  // namespace FsmActions
}  // namespace KW::Frontend
