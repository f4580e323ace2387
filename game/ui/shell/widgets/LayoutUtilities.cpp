// Small parts of the front end's layouts. Only assets name them.

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/layout/LayoutComponent.h"
#include "engine/ui/layout/LayoutInterfaces.h"
#include "engine/ui/layout/LayoutUtility.h"
#include "framework/frontend/binders/DD_ActivateBasedOnListCount.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/ui/shell/widgets/ToggleDataDictionary.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

class DD_SetToggleDefaultTabListener final : public UIDataDictionaryListener {
public:
    void OnVariableUpdated(const Value& val) override {
        // A value that is not text, null included, clears the default tab, so one from earlier
        // data does not linger. This stores the tab without selecting it.
        GetComponent<ToggleDataDictionary>()->m_defaultTab = val.IsText() ? val.AsText() : "";
    }
};

class DD_SetToggleInteractableIfEqualsState final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetToggleInteractableIfEqualsState>& type) {
        type.Base<UIDataDictionaryListener>().Field("m_states", &DD_SetToggleInteractableIfEqualsState::m_states);
    }

    void OnVariableUpdated(const Value& val) override {
        // Null is ruled out first, so a variable without a value disables the toggle. The rest
        // compares printed text: with the states "Open" and "Ready", "Ready" enables it and
        // "Closed" does not. An empty list disables it for every value.
        m_toggle->SetInteractable(!val.IsNull() && std::ranges::count(m_states, val.ToString()) > 0);
    }

private:
    // Looked up once and used unchecked on updates, so the object needs a Toggle beside this
    // listener.
    void Initialise() override { m_toggle = GetComponent<Toggle>(); }

    std::vector<std::string> m_states;
    Handle<Toggle> m_toggle;
};

/// A list item that passes its data on to a child.
class DD_SetChildGridPopulatorItem final : public Component, public IGridPopulatorItem {
public:
    static void Describe(Type<DD_SetChildGridPopulatorItem>& type) {
        type.Field("m_childItem", &DD_SetChildGridPopulatorItem::m_childItem);
    }

    void OnInitItem(int index, const Value& data) override {
        // The child has to be assigned in the asset and carry a populator item of its own; neither
        // is checked here.
        m_childItem->GetComponent<IGridPopulatorItem>()->OnInitItem(index, data);
    }

private:
    Handle<SceneObject> m_childItem;
};

/// Hides its object before every update, so that its entrance plays again.
class DD_ShowMoreStoreOffersCTA final : public DD_ActivateBasedOnListCount {
public:
    static void Describe(Type<DD_ShowMoreStoreOffersCTA>& type) { type.Base<DD_ActivateBasedOnListCount>(); }

    void OnVariableUpdated(const Value& val) override {
        GetSceneObject()->SetActive(false);
        // The base runs second because it decides from the list whether the object is shown again.
        // In the other order the object would end up hidden each time.
        DD_ActivateBasedOnListCount::OnVariableUpdated(val);
    }
};

/// Gives its rectangle its preferred width, within limits. The lower limit wins when they cross.
class WidthFitter final : public LayoutComponent, public ILayoutSelfController {
public:
    static void Describe(Type<WidthFitter>& type) {
        type.Field("MinWidth", &WidthFitter::m_minWidth).Field("MaxWidth", &WidthFitter::m_maxWidth);
    }

    void SetLayoutHorizontal() override {
        RectTransform& rect = GetRectTransform();
        // Brings the right anchor onto the left one, so the width no longer stretches with the
        // parent and the size set below is the whole width.
        rect.SetAnchorMax({rect.AnchorMin().x, rect.AnchorMax().y});
        const float preferred = LayoutUtility::SizeOf(rect, 0).preferred;
        // With limits of 100 and 300, a preferred width of 50 gives 100, 200 stays 200, and 400
        // gives 300.
        rect.SetSizeWithCurrentAnchors(0, preferred < m_minWidth ? m_minWidth : std::min(preferred, m_maxWidth));
    }
    void SetLayoutVertical() override {}

private:
    float m_minWidth = 0;
    // Left at 0 together with the minimum, it holds the width at 0, so an asset has to set it.
    float m_maxWidth = 0;
};

ENGINE_REGISTER(DD_SetToggleDefaultTabListener);
ENGINE_REGISTER(DD_SetToggleInteractableIfEqualsState);
ENGINE_REGISTER(DD_SetChildGridPopulatorItem);
ENGINE_REGISTER(DD_ShowMoreStoreOffersCTA);
ENGINE_REGISTER(WidthFitter);

}  // namespace

void ToggleDataDictionary::Describe(Type<ToggleDataDictionary>& type) {
    type.Field("m_defaultTab", &ToggleDataDictionary::m_defaultTab)
        .Field("m_setToDefaultOnEnable", &ToggleDataDictionary::m_setToDefaultOnEnable)
        .Handler("ToggleByObjectName", &ToggleDataDictionary::ToggleByObjectName);
}

void ToggleDataDictionary::ToggleByObjectName(Handle<SceneObject> object) {
    // The object's name doubles as the tab's id, so renaming the object in a layout changes what
    // "tab" receives. An empty handle keeps the current tab.
    if (object) SetTab(object->Name());
}

void ToggleDataDictionary::SetTab(const std::string& tab) {
    m_tab = tab;
    GetComponent<UIDataDictionary>()->SetVariable("tab", m_tab);
}

ENGINE_REGISTER(ToggleDataDictionary);

}  // namespace Brim
