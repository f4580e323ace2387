// A test page of the player's animations: an on-screen thumbstick that drives a player model's run and side steps, in
// a scene of its own ("AnimatorTest").

#include <fmt/format.h>
#include <imgui.h>

#include "engine/anim/Animator.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/devtools/menu/DebugMenu.h"

namespace Brim {

using namespace Engine;
using KW::Shared::DebugMenu;

/// The stick and its button lie in the top left corner, in the debug menu's units, which follow the screen's density.
/// A press takes the stick only inside its box, grown a little; from then on the stick follows the pointer, outside
/// the box too, until the press ends, and keeps its last position.
class TestPlayerAnimator final : public Component {
public:
    static void Describe(Type<TestPlayerAnimator>& type) { type.Field("MaxSpeed", &TestPlayerAnimator::MaxSpeed); }

    float MaxSpeed = 8;  ///< Of the animator's "move_speed" and "lateral_speed" at the stick's edge.

private:
    static constexpr Rect StickBox{10, 10, 150, 150};  ///< From the top left.
    static constexpr float Grip = 10;                  ///< Around the box, where a press takes the stick too.
    static constexpr float Travel = 75;                ///< From the centre to the box's edge.
    static constexpr float KnobSide = 20;

    void Awake() override { animator = GetComponentInChildren<Animator>(); }
    void Start() override { DebugMenu::Instance()->RegisterOverlay({this, &TestPlayerAnimator::OnGUI}); }
    void OnDestroy() override {
        if (const auto menu = DebugMenu::Instance()) menu->UnregisterOverlay({this, &TestPlayerAnimator::OnGUI});
    }

    void OnGUI();
    /// Whether the stick moved.
    bool FollowPointer();

    Vector2 thumbstickPos{0};
    bool thumbstickActive = false;
    Handle<Animator> animator;
};

ENGINE_REGISTER(TestPlayerAnimator);

void TestPlayerAnimator::OnGUI() {
    // The open menu has the screen.
    if (DebugMenu::IsShowing()) {
        thumbstickActive = false;
        return;
    }
    const Vector2 centre = StickBox.Center();
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSize({StickBox.Max().x + Grip, StickBox.Max().y + 3 * Grip + ImGui::GetFrameHeight()});
    ImGui::Begin("Thumbstick", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::SetCursorScreenPos({StickBox.x, StickBox.Max().y + Grip});
    bool moved = DebugMenu::Button("Center", {}, StickBox.width);
    if (moved) thumbstickPos = Vector2(0);
    moved = FollowPointer() || moved;

    ImDrawList& draw = *ImGui::GetWindowDrawList();
    const ImU32 white = ImGui::GetColorU32(ImVec4(1, 1, 1, 1));
    draw.AddRect({StickBox.x, StickBox.y}, {StickBox.Max().x, StickBox.Max().y}, white, 0, 0, 2);
    const ImVec2 knob(centre.x + Travel * thumbstickPos.x, centre.y - Travel * thumbstickPos.y);
    draw.AddRectFilled({knob.x - KnobSide / 2, knob.y - KnobSide / 2}, {knob.x + KnobSide / 2, knob.y + KnobSide / 2},
                       white);
    DebugMenu::Label(fmt::format("Stick : {0:.2f}, {1:.2f}", thumbstickPos.x, thumbstickPos.y));
    ImGui::End();

    if (moved && animator) {
        animator->SetFloat("move_speed", MaxSpeed * thumbstickPos.y);
        animator->SetFloat("lateral_speed", MaxSpeed * thumbstickPos.x);
    }
}

bool TestPlayerAnimator::FollowPointer() {
    if (!Input::IsPrimaryHeld()) {
        thumbstickActive = false;
        return false;
    }
    // The pointer in the menu's units, from the top left.
    const float scale = Screen::Size().x / ImGui::GetIO().DisplaySize.x;
    const Vector2 pointer = Input::PointerPosition();
    const Vector2 at(pointer.x / scale, (Screen::Size().y - pointer.y) / scale);
    const Vector2 reach = StickBox.Max() + Grip;
    if (!thumbstickActive) thumbstickActive = at.x >= 0 && at.y >= 0 && at.x <= reach.x && at.y <= reach.y;
    if (!thumbstickActive) return false;

    const Vector2 centre = StickBox.Center();
    Vector2 stick((at.x - centre.x) / Travel, (at.y - centre.y) / -Travel);
    if (glm::dot(stick, stick) > 1) stick /= glm::length(stick);
    const bool moved = stick != thumbstickPos;
    thumbstickPos = stick;
    return moved;
}

}  // namespace Brim
