#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace KW::Frontend {

/// Gives its object's Text the text of a key, each time it is enabled.
class Localize : public Engine::Component {
public:
    static void Describe(Engine::Type<Localize>& type);

    void OnLocalize();
    /// Empty text leaves what is shown.
    void SetValue(const std::string& value);

    std::string key;  ///< When empty, what the Text shows at first becomes the key.

private:
    void Start() override;
    void OnEnable() override;

    bool m_hasStarted = false;
};

/// Fills its object's Dropdown with the texts of some keys.
class LocalizeDropdown : public Engine::Component {
public:
    static void Describe(Engine::Type<LocalizeDropdown>& type);

private:
    void Awake() override;

    std::vector<std::string> m_optionIds;
};

}  // namespace KW::Frontend
