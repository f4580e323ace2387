/*
 * Rebuilds a dropdown each time the bound variable updates. The value is either a bare list or a
 * boxed Data, which pairs the list with the option to select. OptionsOf turns the list into
 * strings for both.
 */
#include "framework/frontend/binders/DD_SetDropdown.h"

#include "engine/core/Type.h"
#include "engine/ui/controls/Dropdown.h"
#include "framework/presentation/localisation/Localization.h"

using namespace Engine;

namespace KW::Frontend {

ENGINE_REGISTER(DD_SetDropdown);

void DD_SetDropdown::Describe(Type<DD_SetDropdown>& type) {
    type.Base<UIDataDictionaryListener>().Field("m_textIdPrefix", &DD_SetDropdown::m_textIdPrefix);
}

void DD_SetDropdown::OnVariableUpdated(const Value& val) {
    const auto dropdown = GetComponent<Dropdown>();
    const Data* data = val.Unbox<Data>();
    dropdown->ClearOptions();
    dropdown->SetOptions(OptionsOf(data ? data->m_values : val));
    // Comes after SetOptions, since the index refers to the new options. A bare list sets no
    // selection here.
    if (data) dropdown->SetValueWithoutNotify(data->m_defaultIndex);
}

std::vector<std::string> DD_SetDropdown::OptionsOf(const Value& values) const {
    std::vector<std::string> options;
    if (!values.IsList()) return options;
    for (const Value& value : values.AsList()) {
        // Elements that are neither text nor integer are skipped, so m_defaultIndex counts the
        // options kept.
        if (value.IsText()) options.push_back(Localization::Get(m_textIdPrefix + value.AsText()));
        if (value.IsInteger()) options.push_back(value.ToString());
    }
    return options;
}

}  // namespace KW::Frontend
