// The attributes, other than `text` and `items`, that stand for a binder when their value has braces.

#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/controls/Dropdown.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/Toggle.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/shorthands/Binding.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

// Used for comparisons: `{mode == A|B}` gets a list with the states A and B.
XmlNode WithStates(const Binding& binding, std::string type) {
    XmlNode binder = binding.Binder(std::move(type));
    binder.children.push_back(binding.States());
    return binder;
}

/// For an attribute that takes nothing but a name.
XmlNode PlainBinder(const Binding& binding, std::string type) {
    // The functions below end here once they have tried their own forms, so a misspelt format is
    // reported instead of being ignored.
    if (!binding.Is("")) binding.FailUnsupported();
    return binding.Binder(std::move(type));
}

// The form picks the binder: `{count >= 3}` becomes a threshold binder with "3" passed on as text,
// and `{name}` alone takes the plain binder. The order of the tests does not matter, since a
// binding has exactly one form.
XmlNode Visible(const BoundText& text, ObjectDraft& object) {
    const Binding& binding = text.Whole();
    if (object.element.Get("active") == "false")
        binding.source.Fail("an inactive object's binders never wake: give the variable a first value instead");
    if (binding.Is("!")) return binding.Binder("DD_DisableIfEqualsState");
    if (binding.Is("==")) return WithStates(binding, "DD_ActivateIfEqualsState");
    if (binding.Is("!=")) return WithStates(binding, "DD_DisableIfEqualsState");
    if (binding.Is(">=")) return binding.Binder("DD_ActivateOnValueThreshold").Set("threshold", binding.operand);
    if (binding.Is(":any")) return binding.Binder("DD_ActivateIfCountPositive");
    // The threshold binder turned round; no threshold is set here, so the binder's own default
    // applies.
    if (binding.Is(":none")) return binding.Binder("DD_ActivateOnValueThreshold").Set("activeUnderThreshold", "true");
    if (binding.Is(":text")) return binding.Binder("DD_ActivateIfNotEmptyString");
    return PlainBinder(binding, "DD_ActivateIfEqualsState");
}

// The object is given a SimpleStateMachine for the binder to drive. In `{mode ? A: x, y}` the case
// becomes a mapping with source A and target x, and y becomes the default.
XmlNode State(const BoundText& text, ObjectDraft& object) {
    const Binding& binding = text.Whole();
    object.Merge(XmlNode{"SimpleStateMachine", binding.source.location});
    if (binding.Is("?"))
        return binding.TableBinder("DD_SetSimpleStateMachine", "target", "default", "mappings", "source");
    return PlainBinder(binding, "DD_SetSimpleStateMachine");
}

XmlNode Interactable(const BoundText& text, ObjectDraft&) {
    const Binding& binding = text.Whole();
    // Negation is written as a comparison with the single state "False", using the same binder as
    // `==`.
    if (binding.Is("!")) return binding.Binder("DD_SetButtonInteractableIfEqualsState").Set("states", "False");
    if (binding.Is("==")) return WithStates(binding, "DD_SetButtonInteractableIfEqualsState");
    return PlainBinder(binding, "DD_SetButtonInteractable");
}

XmlNode Fill(const BoundText& text, ObjectDraft&) {
    const Binding& binding = text.Whole();
    if (binding.Is(":smooth")) return binding.Binder("DD_InterpImageFillAmount");
    if (binding.Is(":countdown")) return binding.Binder("DD_SetFillToTimeProgress");
    return PlainBinder(binding, "DD_SetImageFillAmount");
}

// `{rank ? A: red, white}` gives a case with state A and value red, and white as the default.
XmlNode GraphicColor(const BoundText& text, ObjectDraft&) {
    const Binding& binding = text.Whole();
    if (binding.Is("?")) return binding.TableBinder("DD_SetWidgetColorByState", "value", "default");
    return PlainBinder(binding, "DD_SetWidgetColor");
}

// The CanvasGroup is merged in whichever form is used, so the layout need not declare one.
XmlNode Alpha(const BoundText& text, ObjectDraft& object) {
    const Binding& binding = text.Whole();
    object.Merge(XmlNode{"CanvasGroup", binding.source.location});
    if (binding.Is("?")) return binding.TableBinder("DD_SetAlphaByState", "value", "default");
    return PlainBinder(binding, "DD_SetCanvasGroupAlpha");
}

// Only a bare name may have text around it: `icons/{name}_big` gives the prefix "icons/" and the
// postfix "_big". The other two forms go through Whole, which fails on such text, and they do not
// use `type`.
XmlNode NamedPicture(const BoundText& text, std::string type) {
    if (text.Single().Is("?")) return text.Whole().TableBinder("DD_SetImageByState", "sprite", "defaultSprite");
    if (text.Single().Is(":avatar")) return text.Whole().Binder("DD_SetClanAvatar");
    return PlainBinder(text.Single(), std::move(type))
        .Set("pathPrefix", text.Prefix())
        .Set("pathPostfix", text.Postfix());
}

XmlNode ImageSprite(const BoundText& text, ObjectDraft&) { return NamedPicture(text, "DD_SetUIImage"); }
XmlNode RawTexture(const BoundText& text, ObjectDraft&) { return NamedPicture(text, "DD_SetRawImage"); }
XmlNode Selected(const BoundText& text, ObjectDraft&) { return PlainBinder(text.Whole(), "DD_SetToggle"); }
XmlNode SliderValue(const BoundText& text, ObjectDraft&) { return PlainBinder(text.Whole(), "DD_SetSlider"); }

// Text may stand before the braces, where it becomes the prefix of the text ids, but not after
// them.
XmlNode Options(const BoundText& text, ObjectDraft&) {
    if (!text.Postfix().empty()) text.Single().FailUnsupported();
    return PlainBinder(text.Single(), "DD_SetDropdown").Set("textIdPrefix", text.Prefix());
}

XmlNode Data(const BoundText& text, ObjectDraft&) {
    Binding binding = text.Whole();
    // The binder sits on the object that has the dictionary, so the nearest one is the very
    // dictionary to be filled. The variable has to come from the one outside, and `{name}` and
    // `{^name}` therefore mean the same. The change is made on a copy, as Whole returns a const
    // reference.
    binding.isOuter = true;
    return PlainBinder(binding, "DD_SetChildDataDictionary");
}

/// A shorthand that adds the binder to an object that has a Driven. On any other, the attribute is an ordinary one.
template <class Driven>
AttributeShorthand Bound(std::string name, XmlNode (*binder)(const BoundText&, ObjectDraft&)) {
    // Returning false leaves the attribute to be handled as an ordinary one; true means that the
    // binder has replaced it.
    return {std::move(name), [binder](const XmlAttribute& attribute, ObjectDraft& object) {
                if (!Contains(attribute.value, "{")) return false;
                // Transform stands for any object here, so the check for a component is skipped.
                if (!std::is_same_v<Driven, Transform> && !object.Has(TypeOf<Driven>())) return false;
                object.Add(binder(BoundText(attribute), object));
                return true;
            }};
}

// The type in angle brackets is what the object must have: `color` binds only beside a Graphic,
// while `visible`, `state` and `alpha` bind on any object.
const AttributeShorthand g_shorthands[] = {
    Bound<Transform>("visible", &Visible),
    Bound<Transform>("state", &State),
    Bound<Transform>("alpha", &Alpha),
    Bound<UIDataDictionary>("data", &Data),
    Bound<Graphic>("color", &GraphicColor),
    Bound<Image>("fillAmount", &Fill),
    Bound<Image>("sprite", &ImageSprite),
    Bound<RawImage>("texture", &RawTexture),
    Bound<Selectable>("interactable", &Interactable),
    Bound<ToggleGroup>("selected", &Selected),
    Bound<Slider>("value", &SliderValue),
    Bound<Dropdown>("options", &Options),
};

}  // namespace
}  // namespace KW::Frontend
