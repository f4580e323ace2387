#pragma once

#include <tsl/ordered_map.h>

#include <string>

#include "engine/core/Value.h"

namespace KW::ConversionUtils {

/// From a colour or a list of at least four numbers. Throws for anything else.
Engine::Color ConvertToColor(const Engine::Value& value);
/// Every value as its text.
tsl::ordered_map<std::string, std::string> ConvertDict(const Engine::Dictionary& dictionary);

}  // namespace KW::ConversionUtils

/// Converters for DictSerialiser::SerialiseList, for vectors stored as {"x", "y", "z"}.
namespace KW::SerialiseUtils {

Engine::Value WriteVector3(Engine::Vector3 vector);
/// Missing components are 0.
Engine::Vector3 ReadVector3(const Engine::Value& data);

}  // namespace KW::SerialiseUtils
