#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The result of a mint: the card that went in beside the limited edition that came out, at the same level.
class MintPlayerCardScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<MintPlayerCardScreen>& type);

private:
    void OnScreenActivated() override;
    void OnBack();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
