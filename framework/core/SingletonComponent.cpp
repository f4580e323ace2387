/*
 * Logs an error naming the singleton's type, with the second component's scene object, when Awake
 * finds a live instance.
 */
#include "framework/core/SingletonComponent.h"

#include "framework/core/Assert.h"

namespace KW::Detail {

void ReportSecondSingleton(const std::type_info& type, const Engine::Component& second) {
    Assert::LogError(Engine::Format("Singleton created twice - {0}", Engine::TypeName(type)),
                     second.GetSceneObject().Get());
}

}  // namespace KW::Detail
