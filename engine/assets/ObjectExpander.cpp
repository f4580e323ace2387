/*
 * Rewrites parsed XML into object drafts by resolving templates, instances, styles and shorthands,
 * without creating scene objects. A FileExpander handles one file: it gathers the file's own
 * templates, then expands elements recursively, and an instanced file gets an expander of its own.
 * Content is laid over an object in layers, from the most general to the most specific: what the
 * template or instance brings, then style parts, then the element's own children. FinishDraft runs
 * once on each outermost object, after all its layers are in place.
 */
#include "engine/assets/ObjectExpander.h"

#include <fmt/format.h>
#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/assets/Theme.h"
#include "engine/assets/XmlTemplate.h"
#include "engine/core/Global.h"
#include "engine/core/ScopeGuard.h"
#include "engine/core/Text.h"

namespace Engine {
namespace {

// Counts templates, instances and plain nesting together, so ordinary trees use it up as well.
constexpr int kMaxDepth = 120;

using Templates = std::map<std::string, XmlTemplate>;

void AddTemplate(Templates& templates, const XmlNode& definition) {
    if (definition.name != "Template") definition.Fail(fmt::format("expected <Template>, not <{}>", definition.name));
    const XmlTemplate added(definition);
    // emplace leaves an existing entry alone and reports it, so a second template of the same name
    // is a fault and not a replacement.
    if (!templates.emplace(added.Name(), added).second)
        definition.Fail(fmt::format("there is already a template '{}'", added.Name()));
}

// Gathers the files listed under Templates into one map, so a name must be unique across all of
// them and not just within its file.
struct SharedTemplates {
    SharedTemplates() {
        for (const std::string& path : Assets::List("Templates")) {
            const auto root = Assets::LoadXml(path);
            if (!root || root->name != "Templates") throw AssetError(fmt::format("{}: expected <Templates>", path));
            for (const XmlNode& definition : root->children) AddTemplate(byName, definition);
        }
    }

    Templates byName;
};

Global<SharedTemplates> g_shared;

// Loading such a file as an asset yields an empty object. It serves to check that its templates
// are among the shared ones, and reaching for those brings in the listed files with their own
// checks.
const XmlAssetLoader<Object> g_templatesLoader("Templates", [](const XmlNode& root) {
    for (const XmlNode& definition : root.children) {
        if (!g_shared->byName.contains(definition.Get("name"))) root.Fail("shared templates belong in Templates/");
    }
    return Make<Object>();
});

/// The element with the attributes of its styles under its own.
/// Their children go to `styleParts`, one list a style, so that the element's own components can set their fields.
XmlNode ApplyStyles(XmlNode element, const XmlAttribute* defaults, std::vector<std::vector<XmlNode>>& styleParts) {
    const std::optional<XmlAttribute> own = element.Take("style");
    // The element's own attributes are set aside and put back last, so they win. With a default
    // style giving size 10, a named style giving 20 and the element itself 30, the result is 30;
    // without its own value it is 20.
    std::vector<XmlAttribute> attributes = std::exchange(element.attributes, {});
    for (const XmlAttribute* names : {defaults, own ? &*own : nullptr}) {
        if (!names) continue;
        // Each copied attribute records the element that used the style, so that a fault in its
        // value can be traced to both places.
        const auto usedAt = std::make_shared<const AssetLocation>(element.location);
        for (const XmlNode* style : Theme::Get().Styles(*names)) {
            for (XmlAttribute attribute : style->attributes) {
                attribute.location.usedAt = usedAt;
                if (attribute.name != "style") element.Set(std::move(attribute));
            }
            if (!style->children.empty()) styleParts.push_back(style->children);
        }
    }
    for (XmlAttribute& attribute : attributes) element.Set(std::move(attribute));
    return element;
}

/// The shallowest descendant of that name.
ObjectDraft* FindDescendant(ObjectDraft& root, std::string_view name) {
    // A breadth-first search: the queue grows while it is walked, hence the index in place of
    // iterators. The root itself is not a candidate, and among equals at one depth the first in
    // queue order is taken.
    std::vector<ObjectDraft*> queue{&root};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (ObjectDraft& child : queue[i]->children) {
            if (child.name == name) return &child;
            queue.push_back(&child);
        }
    }
    return nullptr;
}

/// Expands the elements of one file, which may have templates of its own.
class FileExpander {
public:
    FileExpander(XmlNode root, int depth) : m_root(std::move(root)), m_depth(depth) {
        // All templates are gathered before anything is expanded, so an element may use one that
        // is defined further down. A name that is already shared is refused, so a file cannot
        // override a shared template.
        for (const XmlNode& child : m_root.children) {
            if (child.name != "Template") continue;
            if (g_shared->byName.contains(child.Get("name")))
                child.Fail(fmt::format("there is already a template '{}'", child.Get("name")));
            AddTemplate(m_templates, child);
        }
        // The definitions have done their work and would otherwise be expanded as objects.
        std::erase_if(m_root.children, [](const XmlNode& child) { return child.name == "Template"; });
    }

    ObjectDraft Root() && {
        // An unnamed root is called after its file, so one in "Door.xml" becomes "Door".
        if (!m_root.Find("name")) m_root.Set("name", std::filesystem::path(*m_root.location.file).stem());
        return Expand(std::move(m_root));
    }

    std::vector<ObjectDraft> ChildrenOfRoot() && {
        // The root of a scene becomes no object, so there is nothing its attributes could apply
        // to.
        m_root.AllowOnly({});
        std::vector<ObjectDraft> objects;
        for (XmlNode& child : m_root.children) objects.push_back(Expand(std::move(child)));
        return objects;
    }

private:
    const XmlTemplate* FindTemplate(const std::string& name) const {
        for (const Templates* templates : {&m_templates, &std::as_const(g_shared->byName)}) {
            if (const auto found = templates->find(name); found != templates->end()) return &found->second;
        }
        return nullptr;
    }

    bool IsObject(const XmlNode& element) const {
        return element.name == "Object" || element.name == "Instance" || FindTemplate(element.name);
    }

    ObjectDraft Expand(XmlNode element) {
        if (!IsObject(element)) element.Fail(fmt::format("unknown object or template '{}'", element.name));
        if (!element.text.empty()) element.Fail(fmt::format("<{}> holds no text", element.name));
        // The count goes back down on return, so siblings do not add up; only elements inside one
        // another do. An instanced file starts from the depth of the element that uses it, which
        // lets a cycle through several files reach the limit too.
        const ScopedValue deeper(m_depth, m_depth + 1);
        if (m_depth > kMaxDepth)
            AssetLocation{element.location.file, element.location.line}.Fail("a template or instance contains itself");

        const XmlTemplate* used = FindTemplate(element.name);
        std::vector<std::vector<XmlNode>> layers;
        element = ApplyStyles(std::move(element), used ? used->Style() : nullptr, layers);

        ObjectDraft object;
        if (used) {
            // Components and modifications are held back until the template's body has been
            // expanded, as they are meant to change what it produces. Child objects stay on the
            // element and go into Fill with it.
            layers.push_back(TakeNonObjects(element));
            // Without a name of its own the object is called after the template.
            if (!element.Find("name")) element.Set("name", element.name);
            // The filled body is expanded like any other element, so a template may itself be
            // built on another template or an instance.
            object = Expand(used->Fill(std::move(element)));
        } else {
            object = element.name == "Instance" ? ExpandInstance(element) : ObjectDraft{element.name};
            // Faults in the object's own attributes should point to this element, even when the
            // rest came from an instanced file.
            object.element.location = element.location;
            layers.push_back(std::move(element.children));
            SetAttributes(object, std::move(element.attributes));
        }
        // Each layer is added separately, so a style part and the element's own child can both set
        // the same inherited component, the later one overriding.
        for (std::vector<XmlNode>& layer : layers) AddContent(object, std::move(layer));
        return object;
    }

    std::vector<XmlNode> TakeNonObjects(XmlNode& element) const {
        std::vector<XmlNode> others;
        // The list is emptied before the loop, so the objects can be put back into it while the
        // old list is being walked.
        for (XmlNode& child : std::exchange(element.children, {}))
            (IsObject(child) ? element.children : others).push_back(std::move(child));
        return others;
    }

    ObjectDraft ExpandInstance(XmlNode& element) const {
        const XmlAttribute path = element.Require("of");
        // Removed so that it does not end up among the object's attributes, where it would be
        // taken for a field.
        element.Take("of");
        const auto root = Assets::LoadXml(path.value);
        if (!root) path.Fail(fmt::format("there is no object asset '{}'", path.value));
        return ExpandedInstance(root, m_depth);
    }

    /// An instanced file expands to the same draft wherever it is used, so each file is expanded once for as long as
    /// its parsed root lasts. A scene built again, once its own expansion has been let go, copies those of the files
    /// that it instances.
    static ObjectDraft ExpandedInstance(const std::shared_ptr<const XmlNode>& root, int depth) {
        static std::uint64_t generation = 0;
        // The key shares ownership of the root, so its address cannot pass to another file while
        // the entry exists. Callers receive a copy of the draft and may change it freely.
        static std::map<std::shared_ptr<const XmlNode>, ObjectDraft> kept;
        if (generation != Assets::XmlGeneration()) {
            kept.clear();
            generation = Assets::XmlGeneration();
        }
        if (const auto found = kept.find(root); found != kept.end()) return found->second;
        ObjectDraft expanded = FileExpander(*root, depth).Root();
        return kept.emplace(root, std::move(expanded)).first->second;
    }

    static void SetAttributes(ObjectDraft& object, std::vector<XmlAttribute> attributes) {
        for (XmlAttribute& attribute : attributes) {
            // A slot still present here was not taken up by a template, so it names one that does
            // not exist.
            if (attribute.name == "slot") attribute.Fail(fmt::format("there is no slot '{}'", attribute.value));
            if (attribute.name == "name")
                object.name = attribute.value;
            else
                object.element.Set(std::move(attribute));
        }
    }

    /// Adds one element's children. Each component that the object had before takes at most one of them as its own.
    void AddContent(ObjectDraft& object, std::vector<XmlNode> content) {
        // Sized before anything is added, so components from this same list cannot be claimed. If
        // the object already has one A and the list holds two, the first sets the existing A and
        // the second becomes a new component.
        std::vector<bool> unclaimed(object.components.size(), true);
        // Elements take effect in order, so a Modify sees the objects added before it in the list
        // but not those after it.
        for (XmlNode& child : content) {
            if (IsObject(child))
                object.children.push_back(Expand(std::move(child)));
            else if (child.name == "Modify")
                Modify(object, std::move(child));
            else if (!ExpandElementShorthand(child, object))
                AddComponent(object, std::move(child), unclaimed);
        }
    }

    static void AddComponent(ObjectDraft& object, XmlNode element, std::vector<bool>& unclaimed) {
        const TypeInfo& type = FieldReader::RequireType(element.name, element.location);
        for (size_t i = 0; i < unclaimed.size(); ++i) {
            ComponentDraft& inherited = object.components[i];
            // Either type may derive from the other. The more derived of the two is kept, so
            // naming a base type sets the inherited component without turning it back into the
            // base.
            if (!unclaimed[i] || !(type.IsA(*inherited.type) || inherited.type->IsA(type))) continue;
            unclaimed[i] = false;
            if (type.IsA(*inherited.type)) inherited.type = &type;
            inherited.settings.push_back(std::move(element));
            return;
        }
        object.components.push_back({&type, {std::move(element)}});
    }

    void Modify(ObjectDraft& object, XmlNode element) {
        const XmlAttribute path = element.Require("path");
        element.Take("path");
        ObjectDraft* target = &object;
        // Each step searches the whole subtree of the one before, so "Panel/Label" is the
        // shallowest Panel and then the shallowest Label anywhere beneath it.
        for (const std::string& name : Split(path.value, '/')) {
            target = FindDescendant(*target, name);
            if (!target) path.Fail(fmt::format("there is no '{}' inside '{}'", path.value, object.name));
        }

        // Treated like an element's own content: style parts first, then the children, so the
        // latter win.
        std::vector<std::vector<XmlNode>> layers;
        element = ApplyStyles(std::move(element), nullptr, layers);
        layers.push_back(std::move(element.children));
        SetAttributes(*target, std::move(element.attributes));
        for (std::vector<XmlNode>& layer : layers) AddContent(*target, std::move(layer));
    }

    XmlNode m_root;
    Templates m_templates;
    int m_depth;
};

}  // namespace

ObjectDraft ExpandObjectFile(const XmlNode& root) {
    ObjectDraft object = FileExpander(root, 0).Root();
    FinishDraft(object);
    return object;
}

std::vector<ObjectDraft> ExpandSceneFile(const XmlNode& root) {
    std::vector<ObjectDraft> objects = FileExpander(root, 0).ChildrenOfRoot();
    for (ObjectDraft& object : objects) FinishDraft(object);
    return objects;
}

}  // namespace Engine
