/*
 * Writes screens and flows as assets under the folders where the frontend looks for them, then
 * builds the screen manager and a flow controller. The input helpers only queue events; it is for
 * the caller to step the frames that deliver them.
 */
#include "tests/support/framework/FrontendTest.h"

#include "engine/assets/Assets.h"
#include "engine/platform/Input.h"
#include "engine/scene/Instantiate.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/engine/TestAssets.h"

namespace Tests {

using namespace Engine;

void FrontendTools::AddScreen(const std::string& name, std::string_view xml) {
    WriteAsset("Frontend/Screens/" + name + ".xml", xml);
}

void FrontendTools::AddFlow(const std::string& name, std::string_view xml) {
    WriteAsset("FEFlowFsms/" + name + ".xml", xml);
}

void FrontendTools::CreateFrontend(std::string_view graph) {
    Instantiate(Assets::Require<SceneObject>("Frontend/ScreenManager"));
    // The graph is pasted in as it stands, so it must be well-formed XML and may hold several
    // elements.
    InstantiateXml("<Object><FEFlowController/><Flow name='Main' stackName='main'><Graph>" + std::string(graph) +
                   "</Graph></Flow></Object>");
}

std::string FrontendTools::TopScreen() {
    const auto screen = Screens().GetCurrentScreen();
    return screen ? screen->GetName() : "";
}

Vector2 FrontendTools::PointOn(std::string_view objectName) {
    // The point is taken from the present layout, so let moving screens settle before asking.
    return SceneObject::Find(objectName)->GetComponent<RectTransform>()->ScreenRect(nullptr).Center();
}

void FrontendTools::QueueTap(Vector2 point) {
    Input::PressFinger(0, point);
    Input::ReleaseFinger(0, point);
}

void FrontendTools::QueueBack() {
    Input::PressKey(eKey::Escape);
    Input::ReleaseKey(eKey::Escape);
}

}  // namespace Tests
