/*
 * Shows costs and rewards that arrive in several forms: a single entry, a name with its amount, or
 * a whole collection. SingleResourceWidget turns one entry into an icon, an amount and whether the
 * player can pay it, and the listeners feed it or a balance widget from a bound variable.
 * RewardEntriesOf and FirstEntryOf reduce collections to entries, so the components need not know
 * each container. Balances are read at the moment of the call, and nothing here subscribes to
 * later changes.
 */
#include "game/ui/shell/widgets/ResourceWidgets.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/widgets/PlayerResourceWidget.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

ENGINE_REGISTER(SingleResourceWidget);

void SingleResourceWidget::OnInitItem(int, const Value& data) {
    if (const auto* entry = data.Unbox<ResourceCollection::Item>()) {
        Set(*entry);
    } else if (const auto* pair = data.Unbox<Dictionary::Entry>()) {
        // A key that names no resource type leaves the widget as it was.
        if (const auto type = ParseEnum<eResourceType>(pair->first, false)) Set(*type, pair->second.ToInt());
    } else if (const auto* item = data.Unbox<RewardsDefinition::Item>()) {
        KW::Assert::TestFormat(item->m_type == RewardsDefinition::Item::eType::resource,
                               "SingleResourceWidget passed invalid reward type {0}", item->m_type);
        Set(*item);
    }
}

void SingleResourceWidget::Set(eResourceType type, int value) {
    // NUM has no balance to look up and counts as 0 owned. With 120 owned, a value of 100 can be
    // afforded and 150 cannot; an equal amount can.
    const int owned = type == eResourceType::NUM ? 0 : PlayerData::GetResources()->GetResource(type);
    GetComponent<UIDataDictionary>()->SetVariables({{"type", PlayerResources::GetResourceIconString(type)},
                                                    {"value", value},
                                                    {"owned", owned},
                                                    {"can_afford", owned >= value}});
    m_resourceType = type;
}

Value RewardEntriesOf(const Value& value) {
    if (const auto* bundle = value.Unbox<RewardsDefinition>()) return bundle->m_items;
    if (const auto* cost = value.Unbox<ResourceCollection>()) return cost->m_items;
    // Null means that the form is not supported, which callers can tell from an empty list, a
    // valid collection without entries.
    return value.IsList() ? value : Value();
}

std::string TypeNameOf(const Value& value) {
    // Serves messages about unexpected data, so it has a name for every value: what passes none of
    // the tests is called a vector.
    if (const Handle<Object> object = value.AsHandle<Object>()) return object->DebugName();
    if (value.IsEnum()) return value.EnumType().Name();
    if (value.IsNull()) return "null";
    if (value.IsBool()) return "bool";
    if (value.IsNumber()) return "number";
    if (value.IsText()) return "text";
    if (value.IsList()) return "list";
    return value.IsDictionary() ? "dictionary" : "vector";
}

namespace {

/// The entry that a value is, or the first of its collection.
const ResourceCollection::Item* FirstEntryOf(const Value& value) {
    const auto* cost = value.Unbox<ResourceCollection>();
    if (!cost) return value.Unbox<ResourceCollection::Item>();
    // Points into the collection that the value holds, so it may be used only while that value
    // lives. An empty collection gives null, like a value of another type.
    return cost->m_items.empty() ? nullptr : &cost->m_items.front();
}

class DD_SetSingleResourceCostWidget final : public UIDataDictionaryListener {
public:
    void OnVariableUpdated(const Value& val) override {
        // Null or an empty cost leaves the former one on show.
        if (const auto* entry = FirstEntryOf(val)) GetComponent<SingleResourceWidget>()->Set(*entry);
    }
};

class DD_SetPlayerResourceWidgetType final : public UIDataDictionaryListener {
public:
    void OnVariableUpdated(const Value& val) override {
        const Handle<PlayerResourceWidget> widget = GetComponent<PlayerResourceWidget>();
        // Compares the enum's type and not just its number, so a value of some other enum is not
        // taken for a resource.
        if (val.IsEnum() && &val.EnumType() == &EnumInfoOf<eResourceType>()) {
            widget->SetType(val.To<eResourceType>());
        } else if (const auto* entry = FirstEntryOf(val)) {
            widget->SetType(entry->m_resourceType);
        }
    }
};

/// Several rewards or amounts at once, as "resource_0", "resource_1" and so on.
class DoubleResourceWidget final : public Component, public IGridPopulatorItem {
public:
    void OnInitItem(int, const Value& data) override {
        const Value entries = RewardEntriesOf(data);
        if (entries.IsNull())
            return Log::Error(Format("Double Resource Widget does not support data type: {0}", TypeNameOf(data)));
        // Numbered by position: two entries fill "resource_0" and "resource_1".
        int index = 0;
        for (const Value& entry : entries.AsList())
            GetComponent<UIDataDictionary>()->SetVariable(Format("resource_{0}", index++), entry);
    }
};

class DD_ActivateIfCollectionContainsResource final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_ActivateIfCollectionContainsResource>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_resourceType", &DD_ActivateIfCollectionContainsResource::m_resourceType)
            .Field("m_invert", &DD_ActivateIfCollectionContainsResource::m_invert);
    }

    void OnVariableUpdated(const Value& val) override {
        // Past this check RewardEntriesOf cannot give null, so AsList below has a list. A
        // RewardsDefinition is refused here, and the object stays as it was.
        if (!val.IsList() && !val.Unbox<ResourceCollection>())
            return Log::Error(
                Format("DD_ActivateIfCollectionContainsResource updated with invalid data {0}", val.ToString()));
        const Value entries = RewardEntriesOf(val);
        const bool isContained = std::ranges::any_of(entries.AsList(), [this](const Value& value) {
            // An entry of another kind counts as no match and does not stop the search.
            const auto* entry = value.Unbox<ResourceCollection::Item>();
            return entry && entry->m_resourceType == m_resourceType;
        });
        // Without m_invert the object shows when the resource is present, and with it when absent.
        // An empty collection therefore hides the object, or shows it when inverted.
        GetSceneObject()->SetActive(isContained != m_invert);
    }

private:
    eResourceType m_resourceType = eResourceType::xp;
    bool m_invert = false;
};

ENGINE_REGISTER(DD_SetSingleResourceCostWidget);
ENGINE_REGISTER(DD_SetPlayerResourceWidgetType);
ENGINE_REGISTER(DoubleResourceWidget);
ENGINE_REGISTER(DD_ActivateIfCollectionContainsResource);

}  // namespace
}  // namespace Brim
