// The binders that show rewards and costs. Each picks, by the reward's kind, a child of one of the containers in
// Frontend/RewardItemContainers/, and hands the reward to a copy of it. Only assets name them.

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "framework/core/Assert.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIMultiGridTypePopulator.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/ui/shell/widgets/ResourceWidgets.h"
#include "game/ui/shell/widgets/RewardWidgets.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;
using GridItem = UIMultiGridTypePopulator::GridItem;
using RewardItem = RewardsDefinition::Item;

// The container that both kinds of binder start from when nothing else is set;
// DD_OffscreenIndicators puts its own name in place of it.
constexpr const char* DefaultContainer = "VerticalItems";

// Turns each child of the container into a template whose key is the child's object name, which is
// later compared with the result of GetTemplateId. A container that cannot be loaded gives an
// empty list.
std::vector<GridItem> LoadItemTypes(const std::string& containerName, int numStartItems) {
    std::vector<GridItem> types;
    const Ref<SceneObject> container = Assets::Load<SceneObject>("Frontend/RewardItemContainers/" + containerName);
    if (!container) return types;
    for (const Handle<Transform>& child : container->GetTransform()->Children()) {
        const Handle<SceneObject> object = child->GetSceneObject();
        types.push_back({.m_type = object->Name(), .m_itemPrefab = object, .m_numStartItems = numStartItems});
    }
    return types;
}

// Names the template for an entry. Whatever is not a reward item, such as an entry of a cost, goes
// to "resource". Other items go by the name of their enum value, so the container's child has to
// bear exactly that name.
std::string GetTemplateId(const Value& entry) {
    const auto* item = entry.Unbox<RewardItem>();
    if (!item) return "resource";
    // A stadium names the crate that a win brings as a pack after itself and the crate's kind, "sandlot_silver": it
    // shows as the crate it is, as does a crate's own id.
    const auto stadiums = StadiumsModeParams::Instance();
    // Without the stadium parameters the prefix of the id alone decides. With them,
    // "sandlot_silver" becomes "crate" if WinCrateId finds a crate for it; a pack that meets
    // neither test falls through to its enum name.
    if (item->m_type == RewardItem::eType::pack &&
        (item->m_id.starts_with("crate_") || (stadiums && !stadiums->WinCrateId(item->m_id).empty())))
        return "crate";
    return EnumName(item->m_type);
}

// Shows one reward out of its variable's value, in one live copy of a template. Subclasses share
// the steps: Accept loads the templates and unpacks the value, SetSingleItem picks the template's
// name, and Show reuses or replaces the copy.
class DD_SetSingleReward : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetSingleReward>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_itemContainer", &DD_SetSingleReward::m_itemContainer)
            .Field("m_indexInList", &DD_SetSingleReward::m_indexInList);
    }

    void OnVariableUpdated(const Value& val) override {
        const std::optional<List> entries = Accept(val);
        // The index counts for a list or a bundle; a lone item, a dictionary with an "item" and a
        // cost are read at 0. An index outside the entries shows nothing new: 2 in a list of two
        // items is skipped.
        const bool isIndexed = val.IsList() || val.Unbox<RewardsDefinition>();
        const int index = isIndexed ? m_indexInList : 0;
        if (entries && index >= 0 && index < entries->Count()) SetSingleItem(entries->At(index));
    }

protected:
    void DetermineItemTypes() {
        // Once templates have been found they are kept, so a later change of m_itemContainer has
        // no effect. An empty result is tried again with the next value.
        if (m_itemTypes.empty()) m_itemTypes = LoadItemTypes(m_itemContainer, 1);
        KW::Assert::Test(!m_itemTypes.empty(), "No items in m_itemTypes, is correct container being passed in?");
    }

    /// Gets ready for a value, and returns the reward items or resource entries in it.
    std::optional<List> Accept(const Value& val) {
        DetermineItemTypes();
        // The children that the object starts with are removed once, before the first value is
        // shown. Later calls must leave the children alone, since Show may reuse its copy.
        if (std::exchange(m_firstInit, false)) DestroyChildren();

        // A lone item or resource entry becomes a list of one, so that callers can treat all
        // accepted values alike.
        if (val.Unbox<RewardItem>() || val.Unbox<ResourceCollection::Item>()) return List{val};
        if (val.IsDictionary())
            return List{Value::From(KW::DictSerialiser::GenericRead<RewardItem>(val.AsDictionary().Get("item")))};
        if (const Value entries = RewardEntriesOf(val); entries.IsList()) return entries.AsList();
        // A variable that has only been declared is an empty text.
        if (!val.ToString().empty()) Log::Error(Format("Invalid Resource Type received {0}", TypeNameOf(val)));
        return std::nullopt;
    }

    void SetSingleItem(const Value& entry) {
        const auto* item = entry.Unbox<RewardItem>();
        // An item of the invalid kind is shown as a default resource entry instead of being looked
        // up by its kind's name.
        if (item && item->m_type == RewardItem::eType::invalid) {
            Show("resource", Value::From(ResourceCollection::Item{}));
        } else {
            Show(GetTemplateId(entry), entry);
        }
    }

    /// The widget stays as it is when the container has no such template.
    void Show(const std::string& templateName, const Value& data) {
        const auto type = std::ranges::find(m_itemTypes, templateName, &GridItem::m_type);
        if (type == m_itemTypes.end()) return;
        // Two values in a row with the same template share one copy, which just gets the new data:
        // "pack" after "pack" makes no new object, while "resource" after "pack" replaces it.
        if (type->m_itemPrefab != m_lastTemplate) {
            DestroyChildren();
            m_lastTemplate = type->m_itemPrefab;
            m_widget = Instantiate(m_lastTemplate, GetTransform());
        }
        m_widget->SetActive(true);
        // The component is looked up on the copy's own object, so a template needs its
        // IGridPopulatorItem at its root.
        m_widget->GetComponent<IGridPopulatorItem>()->OnInitItem(0, data);
    }

    void DestroyChildren() {
        for (const Handle<Transform>& child : GetTransform()->Children()) {
            child->GetSceneObject()->SetActive(false);
            child->GetSceneObject()->Destroy();
        }
        // Both handles are cleared with the children; otherwise the next Show of the same template
        // would hand its data to a copy that has been destroyed.
        m_lastTemplate = m_widget = nullptr;
    }

    std::string m_itemContainer = DefaultContainer;

private:
    std::vector<GridItem> m_itemTypes;
    int m_indexInList = 0;
    bool m_firstInit = true;
    Handle<SceneObject> m_lastTemplate;
    Handle<SceneObject> m_widget;
};

/// Shows one reward by its kind, and several in one combined template.
class DD_SetMultipleRewards final : public DD_SetSingleReward {
public:
    static void Describe(Type<DD_SetMultipleRewards>& type) {
        type.Base<DD_SetSingleReward>().Field("m_multipleItemwidget", &DD_SetMultipleRewards::m_multipleItemwidget);
    }

    // From two entries on, the whole list goes to the combined template as its data. The index of
    // the base class plays no part here, and an empty list leaves the last display in place.
    void OnVariableUpdated(const Value& val) override {
        const std::optional<List> entries = Accept(val);
        if (!entries || entries->IsEmpty()) return;
        if (entries->Count() == 1) return SetSingleItem(entries->At(0));
        Show(m_multipleItemwidget, *entries);
    }

private:
    std::string m_multipleItemwidget = "resource_dual";
};

// Shows a reward together with whether it was collected, from a dictionary with the two keys of
// PackRewardWidget. A value without the status key is handled as in the base class.
class DD_SetSingleRewardWithCollectedStatus final : public DD_SetSingleReward {
public:
    static void Describe(Type<DD_SetSingleRewardWithCollectedStatus>& type) { type.Base<DD_SetSingleReward>(); }

    void OnVariableUpdated(const Value& val) override {
        // The templates are loaded here because the path with a status calls Show without going
        // through Accept. Clearing on each update means that a value which cannot be shown leaves
        // the object empty, not with the previous reward.
        DetermineItemTypes();
        DestroyChildren();
        if (!val.IsDictionary() || !val.AsDictionary().Has(PackRewardWidget::CollectedStatusKey))
            return DD_SetSingleReward::OnVariableUpdated(val);

        const Value& entry = val.AsDictionary().Get(PackRewardWidget::RewardsDefinitionKey);
        // A pack gets the whole dictionary, because PackRewardWidget reads the status out of it;
        // the other kinds get the bare item.
        if (const auto* item = entry.Unbox<RewardItem>())
            Show(EnumName(item->m_type), item->m_type == RewardItem::eType::pack ? val : entry);
    }
};

/// Shows the "reward" of a row that has been scrolled out of view.
class DD_OffscreenIndicators final : public DD_SetSingleReward {
public:
    static void Describe(Type<DD_OffscreenIndicators>& type) { type.Base<DD_SetSingleReward>(); }

    DD_OffscreenIndicators() { m_itemContainer = "OffscreenItem"; }

    void OnVariableUpdated(const Value& row) override {
        // The old reward goes first, so that a row which is not a dictionary leaves the marker
        // empty.
        DestroyChildren();
        if (row.IsDictionary()) DD_SetSingleReward::OnVariableUpdated(row.AsDictionary().Get("reward"));
    }
};

// Fills the grid populator on its own object with the rewards of a value, each shown by the
// template that GetTemplateId names for it.
class DD_PopulateRewardsList final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_PopulateRewardsList>& type) {
        type.Base<UIDataDictionaryListener>()
            .Field("m_itemContainer", &DD_PopulateRewardsList::m_itemContainer)
            .Field("m_maxRewardCount", &DD_PopulateRewardsList::m_maxRewardCount);
    }

    void OnVariableUpdated(const Value& val) override {
        // Null counts as an empty list and is still passed on to the grid, whereas a value that
        // has no entries to give leaves the grid as it is. A dictionary is read as a serialised
        // bundle.
        const Value entries = val.IsNull() ? List() : val.IsDictionary() ? ReadItems(val) : RewardEntriesOf(val);
        if (entries.IsNull()) return;

        const Handle<UIMultiGridTypePopulator> populator = GetComponent<UIMultiGridTypePopulator>();
        // Types that the populator already has are kept, and no container is loaded. Otherwise
        // they are put in place before Init and Populate, and later values find them there.
        if (populator->m_itemTypes.empty()) {
            populator->m_itemTypes = LoadItemTypes(m_itemContainer, 0);
            populator->Init(true);
        }
        populator->Populate(LimitListSize(entries.AsList()), &GetTemplateId);
    }

private:
    static Value ReadItems(const Value& bundle) {
        return KW::DictSerialiser::GenericRead<RewardsDefinition>(bundle).m_items;
    }

    List LimitListSize(const List& list) const {
        // With five rewards, a limit of 3 keeps the first three, 0 keeps none, and 5 or -1 gives
        // the list back unchanged.
        if (m_maxRewardCount < 0 || m_maxRewardCount >= list.Count()) return list;
        return List(std::vector<Value>(list.begin(), list.begin() + m_maxRewardCount));
    }

    std::string m_itemContainer = DefaultContainer;
    int m_maxRewardCount = -1;  ///< Negative for no limit.
};

ENGINE_REGISTER(DD_SetSingleReward);
ENGINE_REGISTER(DD_SetMultipleRewards);
ENGINE_REGISTER(DD_SetSingleRewardWithCollectedStatus);
ENGINE_REGISTER(DD_OffscreenIndicators);
ENGINE_REGISTER(DD_PopulateRewardsList);

}  // namespace
}  // namespace Brim
