#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

/// An explanation in three pictures, chosen by an id, with one button. The opener sets Id, and may set an action to run
/// in place of closing, then sends "ON_3_IMAGE_TUTORIAL" to the overlay stack.
class Generic3ImageTutorialDialog final : public KW::Frontend::SingletonFEScreen<Generic3ImageTutorialDialog>,
                                          public KW::Frontend::IScreenActivatedHandler {
public:
    static constexpr const char* SCREEN_NAME = "Generic3ImageTutorialDialog";

    static void Describe(Engine::Type<Generic3ImageTutorialDialog>& type);

    static inline std::string Id;
    /// Runs once, and leaves the dialog open for the action to close.
    static inline Engine::Callback<> OverrideConfirmAction;

private:
    void OnScreenActivated() override;
    void OnConfirm();
};

}  // namespace Brim
