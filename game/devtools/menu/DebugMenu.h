#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "framework/core/SingletonComponent.h"

namespace KW::Shared {

class ImGuiOverlay;

/// The developers' overlay, which the back-quote key opens in local and development environments. Components add
/// pages when they start, as methods that call Dear ImGui, and take them away when they are destroyed.
class DebugMenu final : public SingletonComponent<DebugMenu> {
public:
    using DrawFunction = Engine::Callback<>;

    struct Section {
        std::string m_id;  ///< Also its heading.
        bool m_expanded = false;
        std::vector<DrawFunction> m_func;
    };

    /// A control or text of the last pass, where a finger finds it, for the driver.
    struct DrawnItem {
        std::string text;
        Engine::Rect rect;   ///< Screen pixels from the bottom left, cut to what its window shows; empty when hidden.
        Engine::Rect place;  ///< Where it lies, seen or not.
        Engine::Rect area;   ///< The window that it scrolls in.
        bool pressable = false;
    };

    static constexpr float MARGIN = 10;  ///< Screen pixels.

    DebugMenu();
    ~DebugMenu() override;

    /// False when there is no menu.
    static bool IsShowing();
    /// While it is open, no touch reaches the game's interface.
    void Open();
    void Close();

    void Register(const std::string& id, DrawFunction func);
    /// Removes one registration of that method of that object, and with the last one the section.
    void Unregister(const std::string& id, const DrawFunction& func);
    /// Null when there is none. It lasts until the next registration or removal.
    Section* GetSection(const std::string& id);
    /// An overlay is drawn every frame, even while the menu is closed, and makes its own windows.
    void RegisterOverlay(DrawFunction func) { m_overlays.push_back(std::move(func)); }
    void UnregisterOverlay(const DrawFunction& func);
    /// Keeps the menu out of the lowest `share` of the safe rect, where an overlay draws while the menu is open, so
    /// that neither covers the other's text. 0 gives the room back.
    void ReserveBottom(float share) { m_reservedBottom = share; }
    /// The part of the safe rect that the menu leaves to overlays; empty when it leaves none.
    Engine::Rect ReservedRect() const;

    /// The section whose pages draw now, or drew last.
    static const std::string& CurrentSection();
    /// Where pages may draw, in the overlay's units from the top left.
    static Engine::Rect GenerateSafeRectWithMargin();

    // Controls that the driver can find by their text. Texts must differ within a page, or end in "##" and a tag.
    /// `name` is what the driver finds it by, when the text is not enough ("RunBall: Skip").
    static bool Button(const std::string& text, const std::string& name = {}, float width = 0);
    /// Returns true when the user changed the value.
    static bool Toggle(const std::string& text, bool& value);
    static void Label(const std::string& text);
    /// Returns true when the user changed the text. The driver finds it by its label.
    static bool TextField(std::string& text, const std::string& label);
    /// Puts the next button of this text on the current line while it fits there.
    static void SameLineIfRoom(const std::string& text);
    static void BoldLabel(const std::string& text);
    /// What the last pass drew with these controls, and the headings of the sections.
    static const std::vector<DrawnItem>& DrawnItems();
    /// Notes the last item that ImGui drew, under this text.
    static void RecordItem(const std::string& text, bool pressable);

    // Each draws a row, and returns the value as the user left it. Labels must differ within a page. The driver finds
    // an option as "Label: Option".
    static int IntField(int current, const std::string& label);
    static float FloatField(float current, const std::string& label);
    static int ListField(int current, const std::string& label, const std::vector<std::string>& options);
    template <Engine::NamedEnum T>
    static T EnumField(T current, const std::string& label) {
        return static_cast<T>(EnumValueField(static_cast<int>(current), label, Engine::EnumInfoOf<T>()));
    }

private:
    static int EnumValueField(int current, const std::string& label, const Engine::EnumInfo& values);

    void Update() override;
    void DrawWindow();
    void DrawHeadings();
    void DrawContents();

    std::vector<Section> m_sections;  ///< By id.
    std::vector<DrawFunction> m_overlays;
    bool m_hidden = true;
    float m_reservedBottom = 0;     ///< A share of the safe rect's height.
    std::string m_scrollToSection;  ///< Opened from its heading: the contents scroll to it once.
    Engine::Handle<Engine::SceneObject> m_blockingCanvas;
    Engine::Ref<ImGuiOverlay> m_gui;  ///< Made when first needed.
    std::vector<DrawnItem> m_drawn;
};

}  // namespace KW::Shared
