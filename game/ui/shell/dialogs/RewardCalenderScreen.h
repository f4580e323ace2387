#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class FEScreen;
class UIDataDictionary;
}  // namespace KW::Frontend

namespace Brim {

class RewardCalender;

/// The daily reward calendar: its days, the top reward on the last one, the time to the next, and the button that
/// collects today's. A calendar that has ended is replaced by the server's next one, which the screen asks for itself.
class RewardCalenderScreen final : public Engine::Component,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<RewardCalenderScreen>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    void Collect();
    /// Refused while a request is in flight.
    void OnBack();

    /// Seconds that an automatic reset waits after one that changed nothing.
    static constexpr double kResetBackOff = 60;

private:
    void Awake() override;
    void Update() override;

    void Refresh();
    void ResetCalender();
    void OnRequestDone();
    void ShowExpiry(const char* message);
    Engine::Routine ScrollIn(int day);

    bool m_scrollViewOnLaterDays = false;
    float m_scrollSeconds = 1;  ///< Eases in and out.

    Engine::Handle<KW::Frontend::FEScreen> m_screen;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::RoutineHandle m_scroll;
    bool m_rewardAvailable = false;
    bool m_screenActive = false;
    bool m_isFtue = false;
};

}  // namespace Brim
