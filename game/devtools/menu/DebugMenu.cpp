/*
 * Runs a pass of the debug menu every frame: Update handles the key, then has the overlay build
 * the window and the registered overlays. The window shows the section headings beside the
 * contents of the open sections, whose pages are callbacks that draw through the static helpers
 * below. Those helpers also note each control in m_drawn, which DrawnItems hands out until the
 * next Update clears it. Pages keep no control state here: a field takes the current value and
 * returns the new one, so the caller must store it.
 */
#include "game/devtools/menu/DebugMenu.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <algorithm>

#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/server/ServerSettings.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/devtools/menu/ImGuiOverlay.h"

namespace KW::Shared {

using namespace Engine;

namespace {

// The overlay is made one step above this, so the menu draws over the canvas that keeps touches
// from the game.
constexpr int BlockerSortingOrder = 1'000'000;
constexpr float DpiOfOneUnit = 96;
constexpr float MaxGuiScale = 3;
constexpr float HeadingsWidth = 120;  ///< At the least.
constexpr float NumberFieldWidth = 80;

// Pixels to one ImGui unit: 192 DPI gives 2, while 480 DPI would give 5 and is held at 3.
float GuiScale() { return std::min(DeviceSettings::GetScreenDPI() / DpiOfOneUnit, MaxGuiScale); }

bool IsDeveloperEnvironment() {
    using Settings = Server::ServerSettings;
    // Without settings the environment counts as not a developer's, so neither the key nor the
    // overlays work.
    return Settings::Instance() && (Settings::ServerLocation() == Settings::eServer::LOCAL ||
                                    Settings::ServerLocation() == Settings::eServer::DEVELOPMENT);
}

// Callbacks count as equal when object and method both match. Only the first match goes, so a
// function registered twice needs two removals; no match changes nothing.
void RemoveFirst(std::vector<DebugMenu::DrawFunction>& functions, const DebugMenu::DrawFunction& func) {
    const auto found = std::ranges::find_if(
        functions, [&](const auto& other) { return other.Owner() == func.Owner() && other.Method() == func.Method(); });
    if (found != functions.end()) functions.erase(found);
}

// It keeps its value after the pass, so that CurrentSection can still name the section that drew
// last.
Global<std::string> g_drawing;

/// Takes a copy, since a page may register or remove pages.
void DrawAll(const std::string& id, std::vector<DebugMenu::DrawFunction> functions) {
    *g_drawing = id;
    for (int index = 0; const DebugMenu::DrawFunction& draw : functions) {
        // The index gives each page its own id scope, so two pages of one section may use the same
        // label without their controls clashing.
        ImGui::PushID((id + std::to_string(index++)).c_str());
        if (Guarded(draw.Owner().Get(), [&] { draw(); })) {
            ImGui::PopID();
        } else {
            // A page that broke off may leave ids, colours or groups pushed. The recovery unwinds
            // them for the current window, the id pushed above included, so PopID belongs to the
            // other branch only.
            ImGui::ErrorCheckEndWindowRecover(nullptr);
        }
    }
}

/// Returns the text once the user has changed it, and otherwise nothing.
std::string EditNumber(const std::string& shown, const std::string& label) {
    // Zero-filled, and at most 63 characters are copied, so the text stays terminated.
    std::array<char, 64> text{};
    shown.copy(text.data(), text.size() - 1);
    ImGui::SetNextItemWidth(NumberFieldWidth);
    // A field that the user has emptied also gives an empty string; the callers then keep the
    // number they had.
    return ImGui::InputText(label.c_str(), text.data(), text.size()) ? text.data() : "";
}

/// Keeps to the current line while the button fits on it.
bool OptionButton(const std::string& field, const std::string& text, bool chosen) {
    DebugMenu::SameLineIfRoom(text);
    ImGui::PushStyleColor(ImGuiCol_Text, chosen ? ImVec4(0, 1, 0, 1) : ImVec4(1, 1, 1, 1));
    const bool pressed = ImGui::Button(text.c_str());
    // RecordItem reads ImGui's last item, so it must come straight after the button.
    DebugMenu::RecordItem(field + ": " + text, true);
    ImGui::PopStyleColor();
    return pressed;
}

/// From ImGui's units, whose origin is the top left, to screen pixels.
Rect ScreenRectOf(const ImRect& rect) {
    // The width alone gives the scale, as both axes share it. The vertical axis flips: at 2 pixels
    // a unit on a screen 1000 high, a rect from 10 to 30 units down becomes 940 to 980 pixels up.
    const float scale = Screen::Size().x / ImGui::GetIO().DisplaySize.x;
    return Rect::FromCorners({rect.Min.x * scale, Screen::Size().y - rect.Max.y * scale},
                             {rect.Max.x * scale, Screen::Size().y - rect.Min.y * scale});
}

}  // namespace

ENGINE_REGISTER(DebugMenu);

DebugMenu::DebugMenu() = default;
DebugMenu::~DebugMenu() = default;

bool DebugMenu::IsShowing() { return Instance() && !Instance()->m_hidden; }

void DebugMenu::Open() {
    // A second call while open stops here; otherwise it would create another canvas and lose the
    // handle to the first.
    if (!std::exchange(m_hidden, false)) return;
    m_blockingCanvas = SceneObject::Create<RectTransform>("BlockingCanvas", GetTransform());
    m_blockingCanvas->AddComponent<Canvas>()->sortingOrder = BlockerSortingOrder;
    m_blockingCanvas->AddComponent<GraphicRaycaster>();
    const Handle<SceneObject> blocker = SceneObject::Create<RectTransform>("Blocker", m_blockingCanvas->GetTransform());
    blocker->GetComponent<RectTransform>()->Stretch();
    // Invisible, but stretched over the whole canvas, so it is what the raycaster finds under any
    // touch.
    blocker->AddComponent<Image>()->SetColor(Color::Clear());
    CoreAnalytics::Log("debug_menu_open", {}, CoreAnalytics::ELASTICSEARCH);
}

// Leaves m_gui alone, since DrawWindow calls this in the middle of the overlay's frame; the next
// Update drops it if no overlay needs it.
void DebugMenu::Close() {
    m_hidden = true;
    if (m_blockingCanvas) m_blockingCanvas->Destroy();
}

void DebugMenu::Register(const std::string& id, DrawFunction func) {
    // Inserting at the lower bound keeps the sections sorted by id, which is the order of the
    // headings. The section is looked up again afterwards because the insertion may move the
    // others.
    if (!GetSection(id)) m_sections.insert(std::ranges::lower_bound(m_sections, id, {}, &Section::m_id), {.m_id = id});
    GetSection(id)->m_func.push_back(std::move(func));
}

void DebugMenu::Unregister(const std::string& id, const DrawFunction& func) {
    if (Section* section = GetSection(id)) RemoveFirst(section->m_func, func);
    // Dropping an empty section also forgets that it was expanded; registered again, it starts
    // closed.
    std::erase_if(m_sections, [](const Section& section) { return section.m_func.empty(); });
}

DebugMenu::Section* DebugMenu::GetSection(const std::string& id) {
    const auto found = std::ranges::find(m_sections, id, &Section::m_id);
    return found != m_sections.end() ? &*found : nullptr;
}

void DebugMenu::UnregisterOverlay(const DrawFunction& func) { RemoveFirst(m_overlays, func); }

const std::string& DebugMenu::CurrentSection() { return *g_drawing; }

// The safe area counts from the bottom, the result from the top. With a screen 1000 high, a safe
// area from 20 to 920 and a scale of 2, the top is (80 + 10) / 2 = 45 and the bottom (980 - 10) /
// 2 = 485. The margin is applied before the division, so it is in pixels.
Rect DebugMenu::GenerateSafeRectWithMargin() {
    const Rect safe = Screen::SafeArea();
    const Vector2 topLeft(safe.x, Screen::Size().y - safe.Max().y);
    return Rect::FromCorners((topLeft + MARGIN) / GuiScale(), (topLeft + safe.Size() - MARGIN) / GuiScale());
}

bool DebugMenu::Button(const std::string& text, const std::string& name, float width) {
    const bool pressed = ImGui::Button(text.c_str(), {width, 0});
    RecordItem(name.empty() ? text : name, true);
    return pressed;
}

bool DebugMenu::Toggle(const std::string& text, bool& value) {
    const bool changed = ImGui::Checkbox(text.c_str(), &value);
    RecordItem(text, true);
    return changed;
}

void DebugMenu::Label(const std::string& text) {
    // A long line breaks at the window's right edge rather than running on past it.
    ImGui::PushTextWrapPos(0.0f);
    // Draws the text as it is, so a percent sign in it is not read as a format.
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    RecordItem(text, false);
}

bool DebugMenu::TextField(std::string& text, const std::string& label) {
    std::array<char, 128> typed{};
    text.copy(typed.data(), typed.size() - 1);
    const bool changed = ImGui::InputText(label.c_str(), typed.data(), typed.size());
    RecordItem(label, true);
    // Written back only after an edit, so merely showing a text never alters it.
    if (changed) text = typed.data();
    return changed;
}

void DebugMenu::BoldLabel(const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_CheckMark));
    Label(text);
    ImGui::PopStyleColor();
}

void DebugMenu::SameLineIfRoom(const std::string& text) {
    // Moves up to the previous item's line first, so that the room measured is what remains there;
    // NewLine takes the move back. A text of 40 with padding of 4 needs 48: it stays when 50 are
    // left and wraps when 45 are.
    ImGui::SameLine();
    const ImGuiStyle& style = ImGui::GetStyle();
    const float width = ImGui::CalcTextSize(text.c_str(), nullptr, true).x + 2 * style.FramePadding.x;
    if (width > ImGui::GetContentRegionAvail().x) ImGui::NewLine();
}

const std::vector<DebugMenu::DrawnItem>& DebugMenu::DrawnItems() {
    // Gives the returned reference something to refer to when there is no menu.
    static const std::vector<DrawnItem> none;
    return Instance() ? Instance()->m_drawn : none;
}

// Call it right after the item is drawn, before anything else is, because the position is that of
// ImGui's last item.
void DebugMenu::RecordItem(const std::string& text, bool pressable) {
    if (!Instance()) return;
    const ImGuiWindow& window = *ImGui::GetCurrentWindow();
    const ImRect place(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    ImRect shown = place;
    shown.ClipWithFull(window.ClipRect);
    // "Skip##2" is noted as "Skip"; without the mark, find returns npos and the whole text stays.
    const std::string visibleText = text.substr(0, text.find("##"));
    Instance()->m_drawn.push_back({.text = std::string(Trim(visibleText)),
                                   .rect = ImGui::IsItemVisible() ? ScreenRectOf(shown) : Rect(),
                                   .place = ScreenRectOf(place),
                                   .area = ScreenRectOf(window.ClipRect),
                                   .pressable = pressable});
}

int DebugMenu::IntField(int current, const std::string& label) {
    // Text that is no number leaves the value as it was.
    return ParseInt(EditNumber(std::to_string(current), label)).value_or(current);
}

float DebugMenu::FloatField(float current, const std::string& label) {
    return ParseFloat(EditNumber(NumberToString(current), label)).value_or(current);
}

int DebugMenu::ListField(int current, const std::string& label, const std::vector<std::string>& options) {
    // Scopes the buttons to this label, so that two lists on a page may offer the same options.
    ImGui::PushID(label.c_str());
    ImGui::AlignTextToFramePadding();
    Label(label);
    // Without a press the result is the index passed in, even -1, which highlights no option.
    int chosen = current;
    for (int index = 0; index < ssize(options); ++index) {
        if (OptionButton(label, options[index], index == current)) chosen = index;
    }
    ImGui::PopID();
    return chosen;
}

// Maps between values and positions, as the values may have gaps: with 0, 5 and 9, a current 5 is
// shown as position 1, and pressing the third option returns 9. A value that has no entry
// highlights nothing and is returned unchanged until an option is pressed.
int DebugMenu::EnumValueField(int current, const std::string& label, const EnumInfo& values) {
    std::vector<std::string> names;
    int index = -1;
    for (const EnumInfo::Entry& entry : values.Entries()) {
        if (entry.value == current) index = static_cast<int>(names.size());
        names.push_back(entry.name);
    }
    index = ListField(index, label, names);
    return index >= 0 ? values.Entries()[index].value : current;
}

void DebugMenu::Update() {
    if (Input::WasKeyPressed(eKey::BackQuote) && IsDeveloperEnvironment()) m_hidden ? Open() : Close();
    // Before the early return, so that a closed menu reports no items.
    m_drawn.clear();

    // Overlays, such as the log's error pop-up, are for developers too.
    if (m_hidden && (m_overlays.empty() || !IsDeveloperEnvironment())) {
        m_gui = nullptr;
        return;
    }
    if (!m_gui) m_gui = Make<ImGuiOverlay>(BlockerSortingOrder + 1, GuiScale());
    m_gui->RunFrame(GuiScale(), [this] {
        // The window comes before the overlays, and its flags keep a click from raising it above
        // them.
        if (!m_hidden) DrawWindow();
        DrawAll("Overlays", m_overlays);
    });
}

Rect DebugMenu::ReservedRect() const {
    const Rect area = GenerateSafeRectWithMargin();
    // Of an area 400 high starting at 20, a share of 0.25 gives a strip of 100 starting at 320.
    const float height = area.height * std::clamp(m_reservedBottom, 0.0f, 1.0f);
    return {area.x, area.y + area.height - height, area.width, height};
}

void DebugMenu::DrawWindow() {
    const Rect area = GenerateSafeRectWithMargin();
    const Rect reserved = ReservedRect();
    const float gap = reserved.height > 0 ? MARGIN : 0;
    ImGui::SetNextWindowPos({area.x, area.y});
    // The menu gives up the strip and a gap above it: 400 - 100 - 10 leaves 290. A share near 1
    // would go below zero, hence the limit.
    ImGui::SetNextWindowSize({area.width, std::max(area.height - reserved.height - gap, 0.0f)});
    bool open = true;
    ImGui::Begin("Debug", &open,
                 ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoBringToFrontOnFocus);
    DrawHeadings();
    ImGui::SameLine();
    DrawContents();
    ImGui::End();
    // ImGui clears the flag when the window's close button is pressed. Closing waits until End has
    // matched Begin.
    if (!open) Close();
}

void DebugMenu::DrawHeadings() {
    // As wide as the longest heading, so that none is cut.
    const ImGuiStyle& style = ImGui::GetStyle();
    float width = HeadingsWidth;
    for (const Section& section : m_sections)
        width = std::max(
            width, ImGui::CalcTextSize(section.m_id.c_str()).x + 2 * (style.WindowPadding.x + style.FramePadding.x));
    ImGui::BeginChild("Headings", {width, 0}, true);
    // Goes through the real sections, since Selectable flips m_expanded in place.
    for (Section& section : m_sections) {
        // A page opened below a long one would be out of sight: the contents go to it.
        if (ImGui::Selectable(section.m_id.c_str(), &section.m_expanded) && section.m_expanded)
            m_scrollToSection = section.m_id;
        RecordItem(section.m_id, true);
    }
    ImGui::EndChild();
}

void DebugMenu::DrawContents() {
    ImGui::BeginChild("Contents");
    // A copy, because a page may register or remove sections while it draws; such changes show in
    // the next pass.
    for (const Section& section : std::vector(m_sections)) {
        if (!section.m_expanded) continue;
        if (section.m_id == m_scrollToSection) {
            ImGui::SetScrollHereY(0);
            // Cleared at once, or every pass would pull the contents back here and the user could
            // not scroll away.
            m_scrollToSection.clear();
        }
        ImGui::TextDisabled("%s", section.m_id.c_str());
        DrawAll(section.m_id, section.m_func);
        ImGui::Separator();
    }
    ImGui::EndChild();
}

}  // namespace KW::Shared
