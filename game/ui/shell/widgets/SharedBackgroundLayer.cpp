// The picture that the menus share behind their pages, which the server may change for a season or an event.

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/textures/SkinningParams.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::SkinningParams;
using KW::Frontend::UIDataDictionary;

namespace {

/// Sets "skin" to the texture of the front end's background skin that is active now, or to none, each time its layer
/// comes in.
class SharedBackgroundLayer final : public Component, public KW::Frontend::IScreenActivatedHandler {
    void Awake() override { m_dd = GetComponent<UIDataDictionary>(); }

    void OnScreenActivated() override {
        if (!m_dd) return;
        const auto skinning = SkinningParams::Instance();
        const auto texture =
            skinning ? skinning->GetTexture("frontend_background", SkinningParams::CurrentTime()) : std::nullopt;
        m_dd->SetVariable("skin", texture ? Value(*texture) : Value());
    }

    Handle<UIDataDictionary> m_dd;
};
ENGINE_REGISTER(SharedBackgroundLayer);

}  // namespace
}  // namespace Brim
