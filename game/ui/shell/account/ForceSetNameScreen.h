#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

class SetNameWidget;

/// Has a new player choose a name, typed or taken from the server's suggestions, and leaves with "ON_DONE" once the
/// server has accepted one. The name field starts empty.
class ForceSetNameScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ForceSetNameScreen>& type);

    void Awake() override;
    void OnScreenActivated() override;

    /// The field's text as typed: shown, not yet sent.
    void OnSetName(const std::string& name);
    void OnSubmitName();
    /// Shows the next suggestion, asking the server for more when none is left.
    void OnGenerateRandomName();

private:
    void OnNameSuggestion(const Engine::Ref<KW::Server::TransactionLogic>& request);
    void OnNameSuccess();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<SetNameWidget> m_setNameWidget;
    std::string m_name;
    /// Taken from the end.
    std::vector<std::string> m_nameSuggestions;
};

}  // namespace Brim
