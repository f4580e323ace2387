// The attributes by which assets place a rectangle: anchor, width, height, size, inset and at. See docs/ui.md.

#include <fmt/format.h>
#include <algorithm>
#include <array>

#include "engine/assets/FieldReader.h"
#include "engine/assets/Shorthands.h"
#include "engine/core/Text.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/layout/ContentSizeFitter.h"
#include "engine/ui/layout/LayoutElement.h"

namespace Engine {
namespace {

// The point serves as both anchors and as the pivot, with y pointing up. On a stretched axis the
// anchors span the parent instead, and only the pivot still uses it.
struct Anchor {
    std::string_view name;
    Vector2 point;
    std::array<bool, 2> stretches;  ///< On each axis, unless a length is given.
};

// "fill" has to stay first: it is the default anchor, and IsFree recognises it by its place at the
// front.
constexpr std::array kAnchors{
    Anchor{"fill", {0.5f, 0.5f}, {true, true}},    Anchor{"center", {0.5f, 0.5f}, {false, false}},
    Anchor{"left", {0, 0.5f}, {false, true}},      Anchor{"right", {1, 0.5f}, {false, true}},
    Anchor{"top", {0.5f, 1}, {true, false}},       Anchor{"bottom", {0.5f, 0}, {true, false}},
    Anchor{"top-left", {0, 1}, {false, false}},    Anchor{"top-right", {1, 1}, {false, false}},
    Anchor{"bottom-left", {0, 0}, {false, false}}, Anchor{"bottom-right", {1, 0}, {false, false}},
};

/// "120", "auto" for the size of the content, "fill" or "fill 2" for a share of the spare room.
struct Length {
    enum class eKind { Unset, Fixed, Auto, Fill };

    eKind kind = eKind::Unset;
    // A size for Fixed and a weight for Fill. For the other kinds it stays 0.
    float value = 0;
};

const Anchor& ReadAnchor(const XmlAttribute& attribute) {
    const auto found = std::ranges::find(kAnchors, attribute.value, &Anchor::name);
    // The code counts on Fail not returning, since the line below dereferences the result of the
    // search.
    if (found == kAnchors.end()) attribute.Fail(fmt::format("'{}' is not an anchor", attribute.value));
    return *found;
}

// Takes the attribute by value because the prefix is cut off before the number is read: "fill 2"
// becomes "2" and yields a weight of 2, while a bare "fill" weighs 1.
Length ReadLength(XmlAttribute attribute) {
    if (attribute.value == "auto") return {Length::eKind::Auto};
    if (attribute.value == "fill") return {Length::eKind::Fill, 1};
    const bool fills = attribute.value.starts_with("fill ");
    if (fills) attribute.value.erase(0, 5);
    return {fills ? Length::eKind::Fill : Length::eKind::Fixed, FieldReader().As<float>(attribute)};
}

std::string Written(Vector2 vector) {
    std::string text = NumberToString(vector.x);
    text += ' ';
    text += NumberToString(vector.y);
    return text;
}

// Gathers the placing attributes of one object, then turns them into settings for up to three
// components. The three have to be derived together, since the anchor and both lengths decide
// jointly whether an axis stretches, is fitted to its content or stays fixed.
class RectPlacement {
public:
    /// Takes the placing attributes off the object; of two that say the same thing, the later holds.
    RectPlacement(const XmlAttribute& first, ObjectDraft& object);

    void ApplyTo(ObjectDraft& object) const {
        AddUnderneath(object, TypeOf<RectTransform>(), Rectangle());
        AddUnderneath(object, TypeOf<LayoutElement>(), Element());
        AddUnderneath(object, TypeOf<ContentSizeFitter>(), Fitter());
    }

private:
    // Returns whether the attribute was a placing one, which the constructor uses to decide on its
    // removal. "size" overwrites both lengths, so a "width" read after it changes the width alone.
    bool Read(const XmlAttribute& attribute) {
        if (attribute.name == "anchor") {
            m_anchor = &ReadAnchor(attribute);
        } else if (attribute.name == "width" || attribute.name == "height") {
            m_lengths[attribute.name == "height"] = ReadLength(attribute);
        } else if (attribute.name == "size") {
            const auto size = FieldReader().As<Vector2>(attribute);
            m_lengths = {Length{Length::eKind::Fixed, size.x}, Length{Length::eKind::Fixed, size.y}};
        } else if (attribute.name == "inset") {
            m_inset = FieldReader().As<Vector4>(attribute);
        } else if (attribute.name == "at") {
            m_offset = FieldReader().As<Vector2>(attribute);
        } else {
            return false;
        }
        return true;
    }

    /// Any anchor but "fill" takes the object out of its parent's row or column.
    bool IsFree() const { return m_anchor != &kAnchors.front(); }

    // A given length overrules the anchor: a fixed one never stretches, a fill one does on any
    // anchor. "auto" stretches only under "fill", where the rectangle is left to a parent's layout
    // rather than to a fitter.
    bool Stretches(int axis) const {
        const Length::eKind kind = m_lengths[axis].kind;
        return kind == Length::eKind::Fill || (kind == Length::eKind::Unset && m_anchor->stretches[axis]) ||
               (kind == Length::eKind::Auto && !IsFree());
    }

    XmlNode Rectangle() const {
        // Insets are listed from the left clockwise, while the axes run right and up, so the low
        // edges are left and bottom and the high ones right and top.
        const Vector2 lowInset(m_inset.x, m_inset.w);
        const Vector2 highInset(m_inset.z, m_inset.y);
        const Vector2 pivot = m_anchor->point;
        Vector2 min = pivot;
        Vector2 max = pivot;
        Vector2 size(m_lengths[0].value, m_lengths[1].value);
        for (const int axis : {0, 1}) {
            if (!Stretches(axis)) continue;
            min[axis] = 0;
            max[axis] = 1;
            // On a stretched axis the size is the difference from the parent's. With "fill" and
            // insets of 10 on the left and 20 on the right it is -30, and the position is 10 * 0.5
            // - 20 * 0.5 = -5. In a parent 300 wide that gives a width of 270, from 10 to 280.
            size[axis] = -lowInset[axis] - highInset[axis];
        }
        XmlNode rectangle{"Engine.RectTransform", m_location};
        rectangle.attributes = {
            Attribute("anchorMin", Written(min)),
            Attribute("anchorMax", Written(max)),
            Attribute("pivot", Written(pivot)),
            Attribute("sizeDelta", Written(size)),
            Attribute("anchoredPosition", Written(lowInset * (1.0f - pivot) - highInset * pivot + m_offset)),
        };
        return rectangle;
    }

    XmlAttribute Attribute(std::string name, std::string value) const {
        return {std::move(name), std::move(value), m_location};
    }

    // Translates the lengths for a parent's row or column. An axis without a length sets nothing,
    // so other layout elements on the object keep their say there.
    XmlNode Element() const {
        XmlNode element{"Engine.LayoutElement", m_location};
        if (IsFree()) element.Set("ignoreLayout", "true");
        for (const int axis : {0, 1}) {
            const auto [kind, value] = m_lengths[axis];
            const std::string side = axis == 0 ? "Width" : "Height";
            if (kind == Length::eKind::Unset) continue;
            // The 0 for fixed and automatic lengths also keeps a linear group from stretching the
            // child across its direction.
            element.Set("flexible" + side, kind == Length::eKind::Fill ? NumberToString(value) : "0");
            // A preferred size of 0 keeps the content out of the sharing, so that weights of 1 and
            // 2 split the spare room 1 to 2.
            if (kind == Length::eKind::Fill) element.Set("preferred" + side, "0");
            // A fixed 120 becomes both minimum and preferred size, so a group that runs short of
            // room does not shrink it.
            if (kind == Length::eKind::Fixed)
                element.Set("min" + side, NumberToString(value)).Set("preferred" + side, NumberToString(value));
        }
        return element;
    }

    XmlNode Fitter() const {
        XmlNode fitter{"Engine.ContentSizeFitter", m_location};
        for (const int axis : {0, 1}) {
            // What remains is "auto" on a free rectangle, or no length on an axis that its anchor
            // leaves unstretched. "top" without lengths thus spans its parent's width and fits its
            // height to the content.
            if (!Stretches(axis) && m_lengths[axis].kind != Length::eKind::Fixed)
                fitter.Set(axis == 0 ? "horizontalFit" : "verticalFit", "PreferredSize");
        }
        return fitter;
    }

    /// Whatever the asset says about that component in its own words still holds.
    static void AddUnderneath(ObjectDraft& object, const TypeInfo& type, XmlNode settings) {
        // With nothing to set, the component is not added at all; a plain "fill", for one, brings
        // no layout element and no fitter.
        if (settings.attributes.empty()) return;
        const auto found = std::ranges::find(object.components, &type, &ComponentDraft::type);
        if (found == object.components.end()) return object.components.push_back({&type, {std::move(settings)}});
        // The derived settings go in front, ahead of those that the asset wrote itself.
        found->settings.insert(found->settings.begin(), std::move(settings));
    }

    AssetLocation m_location;
    const Anchor* m_anchor = &kAnchors.front();
    std::array<Length, 2> m_lengths;
    Vector4 m_inset{0};  ///< Left, top, right, bottom.
    Vector2 m_offset{0};
};

// One pass both reads and removes: an attribute goes if Read knew it, and the rest stay on the
// element. Everything derived carries the location of the first attribute.
RectPlacement::RectPlacement(const XmlAttribute& first, ObjectDraft& object) : m_location(first.location) {
    Read(first);
    std::erase_if(object.element.attributes, [this](const XmlAttribute& attribute) { return Read(attribute); });
}

// Whichever placing attribute arrives first takes the others with it, so the object is placed once
// from all of them. Without a RectTransform nothing is touched.
bool Place(const XmlAttribute& attribute, ObjectDraft& object) {
    if (!object.Has(TypeOf<RectTransform>())) return false;
    RectPlacement(attribute, object).ApplyTo(object);
    return true;
}

/// Lets an object set a field of a layout element without listing one.
bool AddLayoutElement(const XmlAttribute& attribute, ObjectDraft& object) {
    // Only makes sure that the component is there. The result stays false because the attribute's
    // value has not been used yet.
    if (object.Has(TypeOf<RectTransform>())) object.Merge(XmlNode{"Engine.LayoutElement", attribute.location});
    return false;
}

const AttributeShorthand g_shorthands[] = {
    {"anchor", &Place},
    {"width", &Place},
    {"height", &Place},
    {"size", &Place},
    {"inset", &Place},
    {"at", &Place},
    {"minWidth", &AddLayoutElement},
    {"minHeight", &AddLayoutElement},
    {"maxWidth", &AddLayoutElement},
    {"maxHeight", &AddLayoutElement},
    {"ignoreLayout", &AddLayoutElement},
};

}  // namespace
}  // namespace Engine
