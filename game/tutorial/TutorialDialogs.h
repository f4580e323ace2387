#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Brim {

/// The market's explanation in three steps, which the lineup editor's market lesson opens.
class MarketPlaceTutorialDialog final : public KW::Frontend::SingletonFEScreen<MarketPlaceTutorialDialog>,
                                        public KW::Frontend::IScreenActivatedHandler {
public:
    ENGINE_ENUM(eMarketTutorialTab, Step1, Step2, Step3, NUM);

    static void Describe(Engine::Type<MarketPlaceTutorialDialog>& type);
    /// Opens it over the screen on show.
    static void Show();

    eMarketTutorialTab CurrentTab = eMarketTutorialTab::Step1;
    /// Set by the lesson that opens the dialog, which also closes it.
    Engine::Callback<> OnConfirm;

private:
    void OnScreenActivated() override { SetTab(eMarketTutorialTab::Step1); }
    void SetTab(eMarketTutorialTab tab);
    void OnBackClicked();
    void OnNextClicked();
    void OnConfirmClicked();
};

/// Three pages that explain a feature, chosen by a state that the screen's asset knows. The flow closes it.
class TutorialThreePartLessonDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<TutorialThreePartLessonDialog>& type);
    /// Opens the dialog on the lessons' stack with the pages of that state.
    static void Show(const std::string& uiState);

private:
    void OnScreenActivated() override;
    void OnConfirm();

    static inline std::string g_uiState;  ///< Until the confirm button.
};

}  // namespace Brim
