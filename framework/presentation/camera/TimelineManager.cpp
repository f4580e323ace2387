/*
 * Looks up a timeline director on a child object on each call, sets its wrap mode and then plays
 * or stops it, keeping no state of its own.
 */
#include "framework/presentation/camera/TimelineManager.h"

#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/core/Debug.h"

namespace KW::CameraManager {

using Engine::Handle;
using Engine::TimelineDirector;

ENGINE_REGISTER(TimelineManager);

// Only a missing child is logged. The callers below test the result for null and then do nothing
// more.
Handle<TimelineDirector> TimelineManager::GetTimeline(const std::string& timelineName) const {
    if (const auto child = GetTransform()->Find(timelineName)) return child->GetComponent<TimelineDirector>();
    Debug::LogError("Failed to find timeline " + timelineName);
    return nullptr;
}

Handle<TimelineDirector> TimelineManager::StartTimeline(const std::string& timelineName,
                                                        Engine::eTimelineWrap wrapMode) const {
    Handle<TimelineDirector> director = GetTimeline(timelineName);
    if (!director) return nullptr;
    // The mode is in place before Play, and it stays on the director afterwards.
    director->wrap = wrapMode;
    director->Play();
    return director;
}

void TimelineManager::StopTimeline(const std::string& timelineName, Engine::eTimelineWrap wrapMode) const {
    const Handle<TimelineDirector> director = GetTimeline(timelineName);
    if (!director) return;
    director->wrap = wrapMode;
    director->Stop();
}

}  // namespace KW::CameraManager
