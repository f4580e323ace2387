#pragma once

#include <string_view>

#include "engine/scene/Transform.h"

namespace Tests {

/// Writes an asset that takes the place of any built-in one of that name, until the engine resets.
/// `file` has its extension.
void WriteAsset(std::string_view file, std::string_view contents);

/// Instantiates an object written in the asset format. A fault in it throws.
Engine::Handle<Engine::SceneObject> InstantiateXml(std::string_view xml,
                                                   const Engine::Handle<Engine::Transform>& parent = {});

}  // namespace Tests
