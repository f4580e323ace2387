#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Value.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Brim {

/// The flow stack that shows the shared dialogs, one at a time, over everything else in the game.
namespace Overlay {

inline constexpr const char* Stack = "overlay";

void Send(const std::string& eventName);
/// Sets the variables of the dialog's screen, and sends the event that shows it.
void Open(const Engine::Component& dialog, const std::string& eventName, const Engine::Dictionary& variables);
inline void Close() { Send("ON_DONE"); }

}  // namespace Overlay

/// What a dialog on the overlay adds to its screen, when it owes its caller one answer:
/// `class MessageDialog : public KW::Frontend::SingletonFEScreen<MessageDialog>, public SharedDialog<MessageDialog>`.
/// Its texts are keys or finished text. Showing it again before it is answered replaces the texts, and drops the first
/// caller's callback.
template <class T, class... Result>
class SharedDialog {
protected:
    static void Open(const std::string& eventName, const Engine::Dictionary& variables,
                     Engine::Callback<Result...> callback) {
        T& dialog = *T::Instance();
        static_cast<SharedDialog&>(dialog).m_callback = std::move(callback);
        Overlay::Open(dialog, eventName, variables);
    }

    /// Closes first, so that the callback may open the next dialog.
    void Answer(Result... result) {
        Overlay::Close();
        std::exchange(m_callback, {})(result...);
    }

private:
    SharedDialog() = default;
    friend T;

    Engine::Callback<Result...> m_callback;
};

}  // namespace Brim
