#pragma once

#include <set>
#include <string>

#include "engine/core/Value.h"
#include "framework/core/SingletonComponent.h"

namespace KW {

/// Logs "game_events" for the streams that have been switched on. Stream names match in any letter case.
class GameEventTracker : public SingletonComponent<GameEventTracker> {
public:
    /// Names separated by commas. Empty text changes nothing.
    static void SetEnabledStreams(std::string_view streams);
    static void Log(const std::string& stream, const Engine::Dictionary& data);

private:
    std::set<std::string> m_streams;
};

/// Logs a game event when its button calls OnClick.
class LogGameEventOnClick : public Engine::Component {
public:
    static void Describe(Engine::Type<LogGameEventOnClick>& type);

    void OnClick();

    std::string m_stream = "stream_name";
    std::string m_action = "action";
    std::string m_data = "key=value,key2=value2";
};

}  // namespace KW
