#pragma once

#include <string>

#include "engine/anim/Timeline.h"
#include "framework/core/SingletonComponent.h"

namespace KW::CameraManager {

/// Finds a scene's timelines, which are its children, by name or path. An unknown name is logged.
class TimelineManager : public SingletonComponent<TimelineManager> {
public:
    Engine::Handle<Engine::TimelineDirector> GetTimeline(const std::string& timelineName) const;
    /// From the beginning.
    Engine::Handle<Engine::TimelineDirector> StartTimeline(const std::string& timelineName,
                                                           Engine::eTimelineWrap wrapMode) const;
    void StopTimeline(const std::string& timelineName, Engine::eTimelineWrap wrapMode) const;
};

}  // namespace KW::CameraManager
