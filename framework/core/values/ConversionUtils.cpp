/*
 * Turns loosely typed engine values into colours, text tables and vectors, and vectors back into
 * dictionaries. WriteVector3 and ReadVector3 are a pair and must agree on the keys "x", "y" and
 * "z".
 */
#include "framework/core/values/ConversionUtils.h"

#include "framework/core/DictSerialiser.h"

namespace KW::ConversionUtils {

Engine::Color ConvertToColor(const Engine::Value& value) {
    // A value that already holds a colour is taken as it is; the serialiser handles the list form.
    if (value.Kind() == Engine::Value::eKind::Color) return value.To<Engine::Color>();
    return DictSerialiser::GenericRead<Engine::Color>(value);
}

tsl::ordered_map<std::string, std::string> ConvertDict(const Engine::Dictionary& dictionary) {
    tsl::ordered_map<std::string, std::string> texts;
    // The ordered map keeps the order in which the dictionary is walked.
    for (const auto& [key, value] : dictionary) texts.emplace(key, value.ToString());
    return texts;
}

}  // namespace KW::ConversionUtils

namespace KW::SerialiseUtils {

Engine::Value WriteVector3(Engine::Vector3 vector) {
    return Engine::Dictionary{{"x", vector.x}, {"y", vector.y}, {"z", vector.z}};
}

Engine::Vector3 ReadVector3(const Engine::Value& data) {
    DictReader reader(data);
    return {reader.Read<float>("x"), reader.Read<float>("y"), reader.Read<float>("z")};
}

}  // namespace KW::SerialiseUtils
