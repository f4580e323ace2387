/*
 * Runs the debug menu with a small page of its own and checks how it opens, lays itself out, keeps
 * its sections and takes input. Pages are registered under a section name as an object and a
 * method, and are drawn on each step once the section is expanded and the menu open. What the page
 * records while drawing, a count, a value and a spot to tap, is what the tests read afterwards. A
 * last test checks the points of an oval without any menu.
 */
#include "game/devtools/menu/DebugMenu.h"

#include <imgui.h>

#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/server/ServerSettings.h"
#include "game/devtools/pages/GizmoUtils.h"
#include "tests/support/framework/FrontendTest.h"

namespace Tests {
namespace {

using namespace Engine;
using KW::Server::ServerSettings;
using KW::Shared::DebugMenu;

// The test's own page; it must outlive its registrations' use, because the menu is given its
// address.
struct Page : Object {
    void Draw() {
        ++draws;
        speed = DebugMenu::FloatField(speed, "Speed");
        const float scale = Screen::Size().x / ImGui::GetIO().DisplaySize.x;
        const ImVec2 corner = ImGui::GetItemRectMin();
        // ImGui measures down from the top in its own units, while taps are in screen pixels up
        // from the bottom. With a scale of 2, a screen 1000 high and a corner at (10, 20), the tap
        // lands at (30, 950), five units inside the field.
        speedField = {(corner.x + 5) * scale, Screen::Size().y - (corner.y + 5) * scale};
    }
    // Throws with the group still open, so the menu has to cope with an unbalanced ImGui stack as
    // well as the exception.
    void Throw() {
        ImGui::BeginGroup();
        throw std::runtime_error("faulty page");
    }

    int draws = 0;
    float speed = 1;
    Vector2 speedField{0};
};

class DebugMenuTest : public FrontendTest {
protected:
    void Press(eKey key) {
        Input::PressKey(key);
        Input::ReleaseKey(key);
        Step(3);
    }

    Handle<DebugMenu> m_menu = Spawn<DebugMenu>();
    Page m_page;
};

TEST_F(DebugMenuTest, TheKeyOpensItOnlyForDevelopersAndItThenBlocksTheGame) {
    AddScreen("A", "<Screen><Toggle name='Switch'/></Screen>");
    StartFrontend("<State name='Idle'><PushScreen screenName='A'/></State>");
    const Handle<ServerSettings> settings = Spawn<ServerSettings>();
    Press(eKey::BackQuote);
    EXPECT_FALSE(DebugMenu::IsShowing());

    settings->m_server = ServerSettings::eServer::LOCAL;
    // In the first pass the menu is open and swallows the tap, so the toggle stays off; in the
    // second the key closes the menu and the same tap turns it on.
    for (const bool open : {true, false}) {
        Press(eKey::BackQuote);
        EXPECT_EQ(DebugMenu::IsShowing(), open);
        TapObject("Switch");
        EXPECT_EQ(SceneObject::FindFirst<Toggle>()->IsOn(), !open);
    }
}

// The developer console takes the bottom of the screen; the open menu stands above it rather than over its lines.
TEST_F(DebugMenuTest, TheOpenMenuLeavesTheReservedBottomToTheOverlays) {
    m_menu->Register("Game", {&m_page, &Page::Draw});
    m_menu->GetSection("Game")->m_expanded = true;
    m_menu->ReserveBottom(0.4f);
    m_menu->Open();
    Step();
    const Rect reserved = m_menu->ReservedRect();
    const float scale = Screen::Size().x / ImGui::GetIO().DisplaySize.x;
    // The rectangle is in ImGui units and is scaled to pixels first: on a screen 1000 high it
    // should come to 400, give or take two margins.
    EXPECT_NEAR(reserved.height * scale, Screen::Size().y * 0.4f, DebugMenu::MARGIN * 2 * scale);
    const float reservedTop = Screen::Size().y - reserved.y * scale;  // From the bottom, as the items are.
    ASSERT_FALSE(DebugMenu::DrawnItems().empty());
    for (const DebugMenu::DrawnItem& item : DebugMenu::DrawnItems()) EXPECT_GT(item.area.y, reservedTop) << item.text;

    m_menu->ReserveBottom(0);
    Step();
    EXPECT_LT(DebugMenu::DrawnItems().front().area.y, reservedTop) << "the menu takes the whole screen again";
}

TEST_F(DebugMenuTest, ASectionLastsAsLongAsItsPagesAndSurvivesAFaultyOne) {
    m_menu->Register("Game", {&m_page, &Page::Throw});
    // The same method is registered twice on purpose, and each copy draws, hence two draws in one
    // step.
    for (int copy = 0; copy < 2; ++copy) m_menu->Register("Game", {&m_page, &Page::Draw});
    m_menu->GetSection("Game")->m_expanded = true;
    m_menu->Open();
    Step();
    EXPECT_EQ(m_page.draws, 2);
    EXPECT_EQ(TakeErrors("faulty page"), 1);

    // Unregistering takes away one matching entry at a time: one Draw is left, so the count goes
    // from 2 to 3, and the section goes with the last entry.
    m_menu->Unregister("Game", {&m_page, &Page::Throw});
    m_menu->Unregister("Game", {&m_page, &Page::Draw});
    Step();
    EXPECT_EQ(m_page.draws, 3);
    m_menu->Unregister("Game", {&m_page, &Page::Draw});
    EXPECT_FALSE(m_menu->GetSection("Game"));
}

TEST_F(DebugMenuTest, ANumberFieldTakesOnlyNumbers) {
    m_menu->Register("Game", {&m_page, &Page::Draw});
    m_menu->GetSection("Game")->m_expanded = true;
    m_menu->Open();
    Step(2);
    QueueTap(m_page.speedField);
    Step(3);
    // The caret moves behind the present 1, so typing .5 makes 1.5, and the x that follows must
    // leave it there.
    Press(eKey::End);
    for (const char* typed : {".5", "x"}) {
        Input::TypeText(typed);
        Step(2);
        EXPECT_EQ(m_page.speed, 1.5f) << typed;
    }
}

TEST(GizmoUtils, AnOvalLiesFlatAroundItsCentreAndCloses) {
    const auto corners = KW::Shared::GizmoUtils::OvalCorners({1, 2, 3}, 4, 2);
    // The radii are 4 along x and 2 along z, so x runs from -3 to 5 and z from 1 to 5. A quarter
    // of the way round is three corners, and corner 12 repeats corner 0 to close the line.
    for (const auto& [k, expected] : std::vector<std::pair<int, Vector3>>{
             {0, {5, 2, 3}}, {3, {1, 2, 5}}, {6, {-3, 2, 3}}, {9, {1, 2, 1}}, {12, {5, 2, 3}}}) {
        EXPECT_NEAR(corners[k].x, expected.x, 1e-5) << k;
        EXPECT_EQ(corners[k].y, expected.y) << k;
        EXPECT_NEAR(corners[k].z, expected.z, 1e-5) << k;
    }
    // Outside a pass of the overlay nothing is drawn, and nothing fails.
    KW::Shared::GizmoUtils::DrawCircle({0, 0, 0}, 1, Color::White());
    KW::Shared::GizmoUtils::DrawDropShadowLabel(Rect{0, 0, 10, 10}, "label");
}

}  // namespace
}  // namespace Tests
