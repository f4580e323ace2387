#pragma once

#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "tests/support/framework/FrameworkTest.h"

namespace Tests {

/// The game's screen manager, which knows every screen asset, and a flow controller.
/// Mix it into any fixture: `WithFrontend<ConnectedTest>`.
class FrontendTools {
protected:
    /// These two write assets, so call them before StartFrontend. `xml` is the root element.
    static void AddScreen(const std::string& name, std::string_view xml);
    static void AddFlow(const std::string& name, std::string_view xml);

    /// `graph` is what the primary flow's <Graph> holds. That flow's stack is "main", the default one.
    static void CreateFrontend(std::string_view graph);

    static KW::Frontend::FEScreenManager& Screens() { return *KW::Frontend::FEScreenManager::Instance(); }
    static KW::Frontend::FEFlowController& Flow() { return *KW::Frontend::FEFlowController::Instance(); }
    /// Empty when nothing is shown.
    static std::string TopScreen();
    /// The middle of the first active object with this name, in screen pixels. Throws when there is none.
    static Engine::Vector2 PointOn(std::string_view objectName);
    /// Queue a press and its release, which take two frames to arrive.
    static void QueueTap(Engine::Vector2 point);
    static void QueueBack();
};

template <class Fixture>
class WithFrontend : public Fixture, protected FrontendTools {
protected:
    void StartFrontend(std::string_view graph = "<State name='Idle'/>") {
        CreateFrontend(graph);
        SettleScreens();
    }
    /// Steps until every transition is over and input is back.
    void SettleScreens() {
        this->Step();
        EXPECT_TRUE(this->StepUntil([] { return !Screens().IsTransitioning(); }));
        this->Step();
    }
    void TapObject(std::string_view objectName) {
        QueueTap(PointOn(objectName));
        this->Step(2);
        SettleScreens();
    }
    void PressBack() {
        QueueBack();
        this->Step(2);
        SettleScreens();
    }
};

using FrontendTest = WithFrontend<FrameworkTest>;

}  // namespace Tests
