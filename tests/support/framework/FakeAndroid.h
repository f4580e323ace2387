/*
 * Stands in for the Java side of Android by looking up names in a table of answers. Calls and
 * field reads share that table and ignore their target, so a name has one answer whatever object
 * or class it is asked of. Calls also leave their arguments behind for the test to check.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/SystemInfo.h"

namespace Tests {

/// Plays a phone. A member with a prepared answer gives it, and any other gives an object with nothing to read.
class FakeAndroid : public Engine::IAndroidBridge {
public:
    using JavaValue = Engine::JavaValue;

    // The reference that this returns owns nothing: it is good only while the installed bridge
    // keeps the phone alive. The system info is changed along with the bridge, so that both
    // describe an Android device.
    static FakeAndroid& Install() {
        const auto phone = std::make_shared<FakeAndroid>();
        Engine::SetAndroidBridge(phone);
        Engine::SystemInfo& system = Engine::SystemInfo::Get();
        system.platform = Engine::ePlatform::Android;
        system.systemMemoryMB = 4000;
        system.graphics.deviceName = "Adreno (TM) 630";
        return *phone;
    }

    JavaValue CurrentActivity() override { return AnyObject(); }
    JavaValue FindClass(std::string_view) override { return AnyObject(); }
    JavaValue NewObject(std::string_view, const JavaValue::Array&) override { return AnyObject(); }
    JavaValue Call(const Engine::JavaReference& target, std::string_view method,
                   const JavaValue::Array& args) override {
        // Only the latest call of each name is kept; an earlier one's arguments are overwritten.
        lastArguments[std::string(method)] = args;
        return GetField(target, method);
    }
    JavaValue GetField(const Engine::JavaReference&, std::string_view name) override {
        const auto answer = answers.find(std::string(name));
        return answer == answers.end() ? AnyObject() : answer->second;
    }

    // A test may change or add entries at any time: after `answers["SDK_INT"] = 30`, the next read
    // gives 30.
    std::map<std::string, JavaValue> answers = {{"getRefreshRate", 60.0f}, {"SDK_INT", 33}, {"PERMISSION_GRANTED", 0}};
    std::map<std::string, JavaValue::Array> lastArguments;

private:
    // The reference points to a new dummy integer, so it is never null and differs from every
    // other.
    static JavaValue AnyObject() { return JavaValue(Engine::JavaReference(std::make_shared<int>())); }
};

}  // namespace Tests
