#pragma once

#include <string>

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Shows a stadium match before it starts: the stadium's trophy progress, and both sides with their clubs and powers.
class PivotPreMatchScreen final : public KW::Frontend::SingletonFEScreen<PivotPreMatchScreen>,
                                  public KW::Frontend::IScreenActivatedHandler {
public:
    void OnScreenActivated() override;

    /// Set by whoever shows the screen, before it is shown.
    std::string StadiumId;

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
