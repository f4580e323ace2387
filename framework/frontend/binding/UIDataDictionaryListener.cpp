/*
 * Links a binder to its dictionary when it wakes and unlinks it when it is destroyed. LinkTo
 * writes the dictionary it finds back to the field it was given, so the unlinking goes to the same
 * one. The multi-dictionary kind replaces both steps: it links to the dictionary of each item, not
 * to its inherited one, and reads the flags only when MeetsConditions is asked.
 */
#include "framework/frontend/binding/UIDataDictionaryListener.h"

#include "engine/core/Type.h"
#include "engine/scene/Scene.h"
#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

using namespace Engine;

namespace KW::Frontend {
namespace {

// Gives nothing for a plain value, which the callers then convert directly. An empty list still
// gives a count, so it shows as 0, and a list of three as 3.
std::optional<int> ElementCount(const Value& value) {
    if (value.IsList()) return value.AsList().Count();
    if (value.IsDictionary()) return value.AsDictionary().Count();
    return std::nullopt;
}

}  // namespace

void UIDataDictionaryListener::Describe(Type<UIDataDictionaryListener>& type) {
    type.Field("m_variableName", &UIDataDictionaryListener::m_variableName)
        .Field("m_dataDictionary", &UIDataDictionaryListener::m_dataDictionary);
}

int UIDataDictionaryListener::ConvertValueToInt(const Value& value) {
    const std::optional<int> count = ElementCount(value);
    return count ? *count : value.ToInt();
}

float UIDataDictionaryListener::ConvertValueToFloat(const Value& value) {
    const std::optional<int> count = ElementCount(value);
    return count ? static_cast<float>(*count) : value.ToFloat();
}

void UIDataDictionaryListener::Init() {
    // The flag is set before the call, so Initialise is not run again even if it leads back here.
    if (!std::exchange(m_initialised, true)) Initialise();
}

void UIDataDictionaryListener::Awake() {
    LinkTo(m_dataDictionary);
    Init();
}

void UIDataDictionaryListener::OnDestroy() {
    if (m_dataDictionary) m_dataDictionary->UnlinkListener(this);
}

void UIDataDictionaryListener::LinkTo(Handle<UIDataDictionary>& dictionary) {
    if (!dictionary) dictionary = GetComponentInParent<UIDataDictionary>(true);
    if (dictionary)
        dictionary->LinkListener(this);
    else
        Assert::LogError("No linked DataDictionary in scene " + Scenes::Active()->Name(), GetSceneObject().Get());
}

bool UIDataDictionaryListener::CheckIsCollection(const Value& val) const {
    // A dictionary fails this test too, although ConvertValueToInt counts its elements.
    if (!val.IsList()) Debug::LogError("Variable is not a ICollection - " + m_variableName, GetSceneObject().Get());
    return val.IsList();
}

void UIMultiDataDictionaryListener::DictionaryItem::Describe(Type<DictionaryItem>& type) {
    type.Field("m_variableName", &DictionaryItem::m_variableName)
        .Field("m_dataDictionary", &DictionaryItem::m_dataDictionary);
}

void UIMultiDataDictionaryListener::Describe(Type<UIMultiDataDictionaryListener>& type) {
    type.Base<UIDataDictionaryListener>()
        .Field("m_items", &UIMultiDataDictionaryListener::m_items)
        .Field("m_operator", &UIMultiDataDictionaryListener::m_operator);
}

bool UIMultiDataDictionaryListener::DoesUseVariable(std::string_view updatedVariable) const {
    // The name compared is the listener's own, not that of a flag: setting a flag pushes nothing
    // here unless it bears the same name.
    return !m_items.empty() && updatedVariable == m_variableName;
}

bool UIMultiDataDictionaryListener::MeetsConditions() const {
    // A flag whose dictionary was never found, or has gone with its object, is not set.
    const auto holds = [](const DictionaryItem& item) {
        return item.m_dataDictionary && item.m_dataDictionary->GetBool(item.m_variableName);
    };
    // With one flag true and one false, Or holds and And does not. With no items, And holds and Or
    // does not.
    return m_operator == eOperator::And ? std::ranges::all_of(m_items, holds) : std::ranges::any_of(m_items, holds);
}

void UIMultiDataDictionaryListener::Awake() {
    for (DictionaryItem& item : m_items) LinkTo(item.m_dataDictionary);
    Init();
}

void UIMultiDataDictionaryListener::OnDestroy() {
    for (const DictionaryItem& item : m_items) {
        if (item.m_dataDictionary) item.m_dataDictionary->UnlinkListener(this);
    }
}

}  // namespace KW::Frontend
