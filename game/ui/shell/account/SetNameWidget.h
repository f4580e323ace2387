#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}
namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

/// Asks the server for a new display name, and handles each verdict: accepted, refused, taken, or needing the
/// player's word. It shows the name in "name" of its object's dictionary.
class SetNameWidget final : public Engine::Component {
public:
    /// Shows the current name. The callback runs after a name is accepted.
    void Init(Engine::Callback<> callback = {});
    /// Blanks around the name are dropped; the current name, or none, sends nothing.
    void OnSetName(const std::string& name);

private:
    void SetNameCallback(const Engine::Ref<KW::Server::TransactionLogic>& request);
    void Submit(bool rejectBadWords);
    void ShowName(const std::string& name);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_name;
    Engine::Callback<> m_callback;
};

/// Has a new player choose a name, typed or suggested by the server, and leaves with "ON_DONE" once one is accepted.
class ForceSetNameScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ForceSetNameScreen>& type);

    void OnScreenActivated() override;
    void OnSetName(const std::string& name);
    void OnSubmitName();
    /// Shows the next suggestion, asking the server for more once they have all been shown.
    void OnGenerateRandomName();

private:
    void Awake() override;
    void OnNameSuggestion(const Engine::Ref<KW::Server::TransactionLogic>& request);
    void OnNameSuccess();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<SetNameWidget> m_setNameWidget;
    std::string m_name;
    std::vector<std::string> m_nameSuggestions;  ///< Taken from the end.
};

}  // namespace Brim
