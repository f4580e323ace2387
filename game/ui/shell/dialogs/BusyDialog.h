#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Brim {

/// The spinner that blocks the screen while the game waits for the server.
class BusyDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    /// The message is a key or finished text, and may be empty. With `autoClose`, the dialog goes by itself once the
    /// server has answered every request. With `fullscreen`, nothing shows through it.
    static void Show(const std::string& message = {}, bool autoClose = false, bool fullscreen = false);
    static void Close();
    static bool IsVisible();

    void SetMessage(const std::string& message);
    void OnScreenActivated() override;
};

}  // namespace Brim
