#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"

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
    /// "name_saved" says that the server has just accepted it.
    void ShowName(const std::string& name, bool isSaved = false);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_name;
    Engine::Callback<> m_callback;
};

}  // namespace Brim
