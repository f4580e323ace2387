#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Small values kept between runs, for the whole device. A key holds one value; reading it as another kind gives the
/// fallback. Changes reach the disk at `Save`, which the application also calls when it pauses and quits.
namespace Engine::Preferences {

bool HasKey(std::string_view key);
std::vector<std::string> Keys();

int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0.0f);
std::string GetString(std::string_view key, std::string_view fallback = {});

void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void SetString(std::string_view key, std::string_view value);

void DeleteKey(std::string_view key);

/// Replaces the file atomically if anything changed. Logs an error and returns false when it cannot.
bool Save();

}  // namespace Engine::Preferences
