#pragma once

#include <string_view>

#include "engine/assets/Assets.h"

namespace Engine {

/// Stands, among the root elements of XML assets, for every one that no other kind has claimed.
inline constexpr std::string_view kAnyObjectElement = "*";

/// The scene object itself if it is of that type, or else its first component that is; otherwise empty.
Ref<Object> FindPart(Object& sceneObject, AssetType type);

}  // namespace Engine
