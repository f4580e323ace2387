// The attribute `items`, which makes an object's children the templates of a list.

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/controls/ScrollView.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/shorthands/Binding.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

/// A scroll view's "Content", with the way back up from it; null when there is none.
ObjectDraft* FindContent(ObjectDraft& object, std::string& wayUp) {
    for (ObjectDraft& child : object.children) {
        ObjectDraft* content = child.name == "Content" ? &child : FindContent(child, wayUp);
        if (!content) continue;
        wayUp += "/..";
        return content;
    }
    return nullptr;
}

bool IsItemComponent(const ComponentDraft& component) {
    return component.type->create && component.type->create().Is<IGridPopulatorItem>();
}

/// An item with variables and no code of its own takes its data as those variables.
void BindItem(ObjectDraft& item) {
    if (item.Has(TypeOf<UIDataDictionary>()) && std::ranges::none_of(item.components, IsItemComponent))
        item.Add(XmlNode{"SimpleUIGridPopulatorItem", item.element.location});
}

/// Copies are made as they are needed, since a screen may have many short lists.
XmlNode PopulatorOf(const std::vector<ObjectDraft>& items, const AssetLocation& location) {
    if (items.empty()) location.Fail("items: there is no child to copy");
    if (items.size() == 1)
        return XmlNode{"UIGridPopulator", location}.Set("itemPrefab", "./" + items[0].name).Set("maxItems", "0");
    XmlNode types{"itemTypes", location};
    for (const ObjectDraft& item : items) {
        types.children.push_back(XmlNode{"Type", location}
                                     .Set("type", item.name)
                                     .Set("itemPrefab", "./" + item.name)
                                     .Set("numStartItems", "0"));
    }
    return {.name = "UIMultiGridTypePopulator", .location = location, .children = {types}};
}

bool ExpandItems(const XmlAttribute& attribute, ObjectDraft& object) {
    if (!Contains(attribute.value, "{")) return false;
    const Binding binding = BoundText(attribute).Whole();
    const bool isCount = binding.Is(":count");
    const bool scrolls = object.Has(TypeOf<ScrollView>());
    if (!isCount && !binding.Is("") && !binding.Is(":all")) binding.FailUnsupported();

    std::string scrollPath = ".";
    ObjectDraft* list = scrolls ? FindContent(object, scrollPath) : &object;
    if (!list) attribute.Fail("items: the scroll view has no 'Content'");
    if (!isCount) std::ranges::for_each(list->children, BindItem);

    XmlNode populator = PopulatorOf(list->children, attribute.location);
    if (scrolls && !binding.Is(":all")) populator.Set("recycleScroll", scrollPath);
    list->Merge(std::move(populator));
    list->Add(binding.Binder(isCount ? "DD_PopulateGridPopulatorFromCount" : "DD_PopulateUIGridPopulator"));
    return true;
}

const AttributeShorthand g_items("items", &ExpandItems);

}  // namespace
}  // namespace KW::Frontend
