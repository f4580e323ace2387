#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/modes/SagaMapData.h"

namespace Brim {

/// A look at one match of the quick-match map, from which it can be played or won unplayed.
class SagaMapMatchPreviewScreen final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<SagaMapMatchPreviewScreen>& type);
    /// Comes before the screen is shown.
    static void InitScreen(const Engine::Ref<SagaMapData::MatchNode>& node);

    void OnScreenActivated() override;

private:
    void OnStartMatchClicked();
    void OnAutowinNodeClicked();
};

}  // namespace Brim
