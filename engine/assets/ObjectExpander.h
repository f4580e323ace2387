#pragma once

#include <vector>

#include "engine/assets/Shorthands.h"

namespace Engine {

/// The root of an object file, with its templates, instances, styles and shorthands expanded.
ObjectDraft ExpandObjectFile(const XmlNode& root);
/// The same for the root objects of a <Scene>.
std::vector<ObjectDraft> ExpandSceneFile(const XmlNode& root);

}  // namespace Engine
