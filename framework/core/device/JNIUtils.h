#pragma once

#include "engine/platform/AndroidBridge.h"
#include "engine/platform/SystemInfo.h"

namespace KW::JNIUtils {

/// Makes Java calls whose failure is no error. False when one failed; what was done before it stands.
template <class Calls>
bool TryJava(Calls calls) {
    try {
        calls();
        return true;
    } catch (const Engine::JavaError&) {
        return false;
    }
}

/// True when the platform is Android and its classes can be reached.
inline bool RunningOnAndroid() {
    return Engine::SystemInfo::Get().platform == Engine::ePlatform::Android &&
           TryJava([] { Engine::JavaClass("android.os.Build"); });
}

}  // namespace KW::JNIUtils
