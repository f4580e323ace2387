#pragma once

#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Value.h"

namespace Brim {

/// One search that an inventory context offers in its preset picker. The picker never looks into the controller's
/// data; it only hands it back.
class FilterPresetOption : public Engine::Object {
public:
    FilterPresetOption(std::string title, std::string name, Engine::Value controllerData)
        : Name(std::move(name)), m_title(std::move(title)), m_controllerData(std::move(controllerData)) {}

    const std::string& Title() const { return m_title; }
    const Engine::Value& ControllerData() const { return m_controllerData; }

    std::string Name;  ///< The sub-title.
    bool IsSelected = false;

private:
    std::string m_title;
    Engine::Value m_controllerData;
};

}  // namespace Brim
