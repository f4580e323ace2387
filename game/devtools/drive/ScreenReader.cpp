/*
 * Finds what is readable or tappable by walking the live scene and the debug menu's drawn items
 * anew on each call; nothing is kept between calls. VisibleRect decides what counts as in sight,
 * and the text and tap searches both rest on it. For taps, Candidates turns a target into objects,
 * ReachOf tries points on each one's visible part, and ObstacleAt casts a ray to learn what would
 * take the tap. Searches by target ask the debug menu first, since it covers the interface.
 * Coordinates are screen pixels from the bottom left.
 */
#include "game/devtools/drive/ScreenReader.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/Text.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Selectable.h"
#include "engine/ui/events/EventSystem.h"
#include "engine/ui/events/UiEvents.h"
#include "framework/frontend/layout/UiUtils.h"
#include "game/devtools/menu/DebugMenu.h"

namespace Brim::ScreenReader {

using namespace Engine;

namespace {

// Compared with a group's combined alpha and with a graphic's own colour separately, not with
// their product: a text of alpha 0.1 in a group of alpha 0.1 still counts as visible.
constexpr float FaintestAlpha = 0.02f;

/// Shares of a rectangle, tried in turn, for a target that is partly covered.
constexpr Vector2 TapSpots[] = {{0.5f, 0.5f}, {0.2f, 0.5f},   {0.8f, 0.5f},  {0.5f, 0.2f},
                                {0.5f, 0.8f}, {0.05f, 0.05f}, {0.95f, 0.95f}};

// Rectangles that do not overlap give crossed corners: spans 0 to 10 and 20 to 30 yield a minimum
// of 20 and a maximum of 10. Callers must therefore check that width and height are both above 0
// before they use the result.
Rect Intersection(const Rect& a, const Rect& b) {
    return Rect::FromCorners(glm::max(a.Min(), b.Min()), glm::min(a.Max(), b.Max()));
}

/// In pixels: what the screen's edges and the masks above it leave of an object.
std::optional<Rect> VisibleRect(const SceneObject& object) {
    const Handle<RectTransform> rect = object.GetComponent<RectTransform>();
    const Handle<Canvas> canvas = object.GetComponentInParent<Canvas>();
    if (!rect || !canvas || CanvasGroup::EffectOn(*rect).alpha < FaintestAlpha) return std::nullopt;

    const Handle<Camera> camera = canvas->EventCamera();
    Rect visible = Intersection(rect->ScreenRect(camera), Rect::FromCorners({}, Screen::Size()));
    // The walk starts at the object itself, so a mask on the object clips it as well as those on
    // its ancestors.
    for (Handle<RectTransform> node = rect; node; node = node->ParentRect()) {
        const Handle<RectMask> mask = node->GetComponent<RectMask>();
        if (mask && mask->IsEnabled()) visible = Intersection(visible, node->ScreenRect(camera));
        // A canvas that sorts by itself is not clipped by masks further up, so the walk ends
        // there. The check comes after the mask's, so that a mask on that same node still counts.
        const Handle<Canvas> inner = node->GetComponent<Canvas>();
        if (inner && inner->overrideSorting) break;
    }
    return visible.width > 0 && visible.height > 0 ? std::optional(visible) : std::nullopt;
}

// Keeps the order of ShownGraphics. Icons are included, because a target may name one; callers
// that want words must leave them out with IsIcon.
std::vector<Handle<Text>> VisibleTexts() {
    std::vector<Handle<Text>> texts;
    for (const Handle<Graphic>& graphic : Canvas::ShownGraphics()) {
        const Handle<Text> text = graphic.As<Text>();
        if (!text || text->GetColor().a < FaintestAlpha || IsBlank(text->PlainText())) continue;
        if (VisibleRect(*text->GetSceneObject())) texts.push_back(text);
    }
    return texts;
}

/// An icon's text is its name, which the player never reads.
bool IsIcon(const Text& text) { return text.GetFont() == eFont::Icons; }

/// The object that a tap on this one would act on.
Handle<SceneObject> TapHandlerOf(const Handle<SceneObject>& object) {
    const Handle<SceneObject> pressed = UiEvents::FindHandler<IPointerDownHandler>(object);
    const Handle<SceneObject> clicked = UiEvents::FindHandler<IPointerClickHandler>(object);
    // Takes the nearer handler of the two. For a button that answers clicks inside a panel that
    // answers presses, the panel is not a child of the button, so the button is chosen. The press
    // handler is chosen when it lies within the click handler or when there is no click handler.
    return pressed && (!clicked || pressed->GetTransform()->IsChildOf(clicked->GetTransform())) ? pressed : clicked;
}

/// Why a tap at this point would not reach the object; empty when it would.
std::string ObstacleAt(Vector2 point, const Handle<SceneObject>& object) {
    Handle<SceneObject> hit = EventSystem::Raycast(point).object;
    if (!hit) return "it takes no input";
    // A tap that lands on a relay, such as a lesson's highlight, is a tap on what it passes the tap to.
    if (const Handle<SceneObject> relay = UiEvents::FindHandler<IPointerRelay>(hit)) {
        if (const Handle<SceneObject> target = relay->GetComponent<IPointerRelay>()->RelayTarget()) hit = target;
    }

    // From here on, hit is the relay's target if there was one, so both tests below judge the
    // object that finally gets the tap.
    const Handle<SceneObject> handler = TapHandlerOf(hit);
    const bool inside = hit->GetTransform()->IsChildOf(object->GetTransform());
    // Lets a label stand for its button: the ray may hit the button's background, which is not
    // inside the label, yet both lead to the same handler.
    const bool isPartOfHandler = handler && handler == TapHandlerOf(object);
    if (!inside && !isPartOfHandler) return "it is covered by " + hit->Path();
    if (!handler) return "nothing there answers a tap";
    // A handler without a Selectable has no disabled state to ask about, so it counts as enabled.
    const Handle<Selectable> control = handler->GetComponent<Selectable>();
    return control && !control->AcceptsInput() ? "it is disabled" : "";
}

Reach ReachOf(const Handle<SceneObject>& object) {
    const std::optional<Rect> rect = VisibleRect(*object);
    if (!rect) return {.obstacle = "it is out of sight"};
    // Checked before any ray is cast, so that a lack of input is reported as such and not as an
    // object that takes none.
    if (!EventSystem::Current()) return {.obstacle = "input is switched off"};
    for (const Vector2& spot : TapSpots) {
        // Shares are of the visible part, not of the whole object. With a visible part that starts
        // at x=100 and is 200 wide, the spot {0.2, 0.5} lies at x=140.
        const Vector2 point = rect->Min() + rect->Size() * spot;
        if (ObstacleAt(point, object).empty()) return {point};
    }
    // When all spots fail, the reason given is the centre's, even if the other spots were blocked
    // by something else.
    return {.obstacle = ObstacleAt(rect->Center(), object)};
}

// Matches from the last name upwards, and ancestors in between may be skipped: "Shop/Buy" fits
// Shop > Panel > Buy. The list must hold at least one name, and is taken by value because matched
// names are popped off it.
bool HasName(const RectTransform& rect, std::vector<std::string> names) {
    if (rect.GetName() != names.back()) return false;
    names.pop_back();
    for (Handle<Transform> node = rect.Parent(); node && !names.empty(); node = node->Parent()) {
        if (node->GetName() == names.back()) names.pop_back();
    }
    return names.empty();
}

// Labels are searched among visible texts, ignoring letter case, and must match whole: "Play" does
// not find "Play again". Object names are matched exactly, and hidden objects are returned too,
// which ScrollTowards depends on; callers have to test visibility themselves.
std::vector<Handle<SceneObject>> Candidates(const Target& target) {
    std::vector<Handle<SceneObject>> found;
    if (target.isLabel) {
        for (const Handle<Text>& text : VisibleTexts()) {
            if (EqualsIgnoreCase(Trim(text->PlainText()), target.name)) found.push_back(text->GetSceneObject());
        }
        return found;
    }
    const std::vector<std::string> names = Split(target.name, '/');
    for (const Handle<RectTransform>& rect : SceneObject::FindAll<RectTransform>()) {
        if (HasName(*rect, names)) found.push_back(rect->GetSceneObject());
    }
    return found;
}

std::string DescribeRect(const SceneObject& object) {
    const std::optional<Rect> visible = VisibleRect(object);
    if (!visible) return "out of sight";
    const Rect& rect = *visible;
    return fmt::format("x={:.0f} y={:.0f} w={:.0f} h={:.0f}", rect.x, rect.y, rect.width, rect.height);
}

/// Each object that answers a tap and can be reached, with a point that reaches it.
std::vector<std::pair<Handle<SceneObject>, Vector2>> Tappables() {
    std::vector<std::pair<Handle<SceneObject>, Vector2>> found;
    for (const Handle<RectTransform>& rect : SceneObject::FindAll<RectTransform>()) {
        const Handle<SceneObject> object = rect->GetSceneObject();
        // Skips children that merely pass a tap up to a handler, so a button with a label and an
        // icon is listed once, as itself.
        if (TapHandlerOf(object) != object) continue;
        if (const Reach reach = ReachOf(object); reach.point) found.emplace_back(object, *reach.point);
    }
    return found;
}

using KW::Shared::DebugMenu;

/// The debug menu's control of that text, which lies above everything else while the menu shows.
const DebugMenu::DrawnItem* MenuItem(const Target& target) {
    // Does not look at isLabel, so an object's name that equals a control's text finds the
    // control. The pointer leads into the menu's own list: use it at once and do not store it.
    for (const DebugMenu::DrawnItem& item : DebugMenu::DrawnItems())
        if (item.pressable && EqualsIgnoreCase(item.text, target.name)) return &item;
    return nullptr;
}

// A menu item that is scrolled out has an empty rect; its place still tells where it lies.
bool IsShown(const Rect& rect) { return rect.width > 0 && rect.height > 0; }

}  // namespace

Reach FindTapPoint(const Target& target) {
    // A match in the menu settles the search even when it is scrolled out, so an interface object
    // of the same name is not tried instead.
    if (const DebugMenu::DrawnItem* item = MenuItem(target))
        return IsShown(item->rect) ? Reach{item->rect.Center()} : Reach{.obstacle = "it is scrolled out of the menu"};
    Reach reach{.obstacle = target.isLabel ? "no such label is on screen" : "no active object has that name"};
    for (const Handle<SceneObject>& candidate : Candidates(target)) {
        // Overwrites the previous reason, so when no candidate can be reached, the caller reads
        // the last one's obstacle. The text set above survives only if there were no candidates.
        reach = ReachOf(candidate);
        if (reach.point) break;
    }
    return reach;
}

std::optional<WheelTurn> ScrollTowards(const Target& target) {
    if (const DebugMenu::DrawnItem* item = MenuItem(target)) {
        if (IsShown(item->rect)) return std::nullopt;
        return WheelTurn{item->area.Center(), item->place.Center().y < item->area.Center().y ? 1.0f : -1.0f};
    }
    // Candidates finds labels among visible texts only, so a label it returns never needs
    // scrolling to.
    if (target.isLabel) return std::nullopt;
    for (const Handle<SceneObject>& candidate : Candidates(target)) {
        // An object that already shows in part is passed over, since FindTapPoint can try its
        // visible part.
        if (!candidate->ActiveInHierarchy() || VisibleRect(*candidate)) continue;
        const Handle<ScrollView> scroll = candidate->GetComponentInParent<ScrollView>();
        const Handle<RectTransform> viewport =
            scroll ? (scroll->viewport ? scroll->viewport : scroll->GetComponent<RectTransform>()) : nullptr;
        // A viewport that is itself out of sight cannot take the wheel, so its objects are
        // skipped, as are those in views that do not scroll vertically.
        const std::optional<Rect> shown = viewport ? VisibleRect(*viewport->GetSceneObject()) : std::nullopt;
        if (!shown || !scroll->vertical) continue;
        const Handle<Camera> camera = candidate->GetComponentInParent<Canvas>()->EventCamera();
        // The whole rectangle, unclipped, because the visible one is empty here. With the
        // viewport's centre at y=500 and the object's at y=200, the turn is 1, which is down.
        const Rect place = candidate->GetComponent<RectTransform>()->ScreenRect(camera);
        // Points are from the bottom left: an object below the viewport wants the wheel turned down.
        return WheelTurn{shown->Center(), place.Center().y < shown->Center().y ? 1.0f : -1.0f};
    }
    return std::nullopt;
}

// Counts menu items that cannot be pressed as well, but leaves out icons, whose text is a name.
bool Shows(std::string_view text) {
    const bool inMenu = std::ranges::any_of(DebugMenu::DrawnItems(), [text](const DebugMenu::DrawnItem& item) {
        return IsShown(item.rect) && ContainsIgnoreCase(item.text, text);
    });
    return inMenu || std::ranges::any_of(VisibleTexts(), [text](const Handle<Text>& shown) {
               return !IsIcon(*shown) && ContainsIgnoreCase(shown->PlainText(), text);
           });
}

std::string WhyUnreadable(std::string_view text) {
    const std::vector<Handle<Graphic>> shown = Canvas::ShownGraphics();
    // Stands until a matching text is found readable, which clears it. A covered match returns at
    // once, so one covered text is enough to fail even after others have passed.
    std::string cover = "no such text is on screen";
    // Every text that contains it is read whole.
    for (auto drawn = shown.begin(); drawn != shown.end(); ++drawn) {
        const Handle<Text> label = drawn->As<Text>();
        if (!label || IsIcon(*label) || label->GetColor().a < FaintestAlpha ||
            !ContainsIgnoreCase(label->PlainText(), text) || !VisibleRect(*label->GetSceneObject()))
            continue;
        const Handle<Canvas> canvas = label->GetComponentInParent<Canvas>();
        // Tests the lines of words, not the label's rectangle, so something over the empty part of
        // a wide label does not count as covering it.
        const std::vector<Rect> lines = KW::Frontend::UiUtils::TextLinesOnScreen(*label, canvas->EventCamera());
        // What the text's own screen draws over it is its design; a screen above it, such as a lesson, hides it.
        const auto over = std::find_if(std::next(drawn), shown.end(), [&](const Handle<Graphic>& later) {
            const Handle<Canvas> laterCanvas = later->GetComponentInParent<Canvas>();
            if (!laterCanvas || laterCanvas->RootCanvas() == canvas->RootCanvas()) return false;
            if (later->GetColor().a < FaintestAlpha) return false;
            // An image with a cutout is passed over entirely, whether or not its opening lies over
            // the words.
            if (const Handle<Image> image = later.As<Image>(); image && image->Cutout()) return false;
            const std::optional<Rect> place = VisibleRect(*later->GetSceneObject());
            return place && std::ranges::any_of(lines, [&](const Rect& line) {
                       // Any overlap counts: a line from x=100 to 300 under a graphic that starts
                       // at x=290 shares 10 pixels and is covered, if their heights overlap too.
                       // Edges that just touch do not count.
                       const Rect both = Intersection(line, *place);
                       return both.width > 0 && both.height > 0;
                   });
        });
        if (over != shown.end())
            return fmt::format("the words of \"{}\" are under {}", label->PlainText(),
                               (*over)->GetSceneObject()->Path());
        cover.clear();
    }
    return cover;
}

std::vector<Vector2> TapPoints() {
    std::vector<Vector2> points;
    for (const auto& [object, point] : Tappables()) points.push_back(point);
    return points;
}

/// Why a text that a player reads is not as it should be, or empty when it is.
std::string FlawOf(const Text& text) {
    if (IsIcon(text)) return "";
    // The first flaw found is the one reported, so a cut text that also shows a key is called
    // "cut". A text that is meant as an excerpt may be truncated.
    if (text.Layout().IsTruncated() && !text.Excerpt()) return "cut";
    const std::string& plain = text.PlainText();
    if (plain.find("TEXT_") != std::string::npos) return "a text key";
    // Looks for a brace, one digit and a closing brace: "{0}" counts, "{name}" does not. In "Win
    // {0}" the brace is at 4 and 4 + 2 is less than the size 7, which keeps both lookups inside
    // the string. The cast is needed because isdigit is undefined for negative chars, which UTF-8
    // bytes can be.
    for (std::size_t brace = plain.find('{'); brace != std::string::npos; brace = plain.find('{', brace + 1))
        if (brace + 2 < plain.size() && std::isdigit(static_cast<unsigned char>(plain[brace + 1])) &&
            plain[brace + 2] == '}')
            return "unfilled";
    return "";
}

std::vector<std::string> FlawedTexts() {
    std::vector<std::string> flawed;
    for (const Handle<Text>& text : VisibleTexts())
        if (const std::string flaw = FlawOf(*text); !flaw.empty())
            flawed.push_back(fmt::format("\"{}\" is {}", Replace(text->PlainText(), "\n", " "), flaw));
    return flawed;
}

std::string Describe() {
    std::string lines;
    // Line breaks are written as a backslash and an n, so that each text stays on one line of the
    // report.
    for (const Handle<Text>& text : VisibleTexts()) {
        const std::string flaw = FlawOf(*text);
        lines +=
            fmt::format("{} \"{}\" {}{}\n", IsIcon(*text) ? "icon" : "text", Replace(text->PlainText(), "\n", "\\n"),
                        DescribeRect(*text->GetSceneObject()), flaw.empty() ? "" : " " + flaw);
    }
    for (const auto& [object, point] : Tappables())
        lines += fmt::format("tap {} {}\n", object->Path(), DescribeRect(*object));
    // Unlike the interface's texts, menu items are listed even when they are scrolled out, so a
    // reader learns that they exist.
    for (const DebugMenu::DrawnItem& item : DebugMenu::DrawnItems()) {
        const Rect& rect = item.rect;
        lines += fmt::format(
            "menu {} \"{}\" {}\n", item.pressable ? "control" : "text", item.text,
            IsShown(rect) ? fmt::format("x={:.0f} y={:.0f} w={:.0f} h={:.0f}", rect.x, rect.y, rect.width, rect.height)
                          : "scrolled out of sight");
    }
    return lines;
}

}  // namespace Brim::ScreenReader
