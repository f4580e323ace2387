#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// Small local values, kept apart for each player of the device. Until Init names a player, writes are dropped.
/// Reads fall back on the key forms of older builds.
namespace KW::PerPlayerPrefs {

/// Also deletes the player's expired values; nothing else does. The clock gives seconds since 1970.
void Init(std::string playerId, std::function<double()> getTimeFunction);
std::string GetPlayerId();

std::string GetString(std::string_view key, std::string_view defaultValue = {});
int GetInt(std::string_view key, int defaultValue = 0);
float GetFloat(std::string_view key, float defaultValue = 0);
/// Throws Assert::FormatError when the stored text is not a number.
double GetDouble(std::string_view key, double defaultValue = 0);
/// Returns false, and leaves the list alone, when nothing is stored.
bool GetStringList(std::string_view key, std::vector<std::string>& listOut);

/// Looks for the current key form only.
bool HasKey(std::string_view key);
/// Deletes the one value that a read would find.
void DeleteKey(std::string_view key);

// A value with no expiry is kept for good, even if it had one before.
void SetString(std::string_view key, std::string_view value, float expireSeconds = 0);
void SetInt(std::string_view key, int value, float expireSeconds = 0);
void SetFloat(std::string_view key, float value, float expireSeconds = 0);
void SetDouble(std::string_view key, double value, float expireSeconds = 0);
/// The items must not contain commas.
void SetStringList(std::string_view key, const std::vector<std::string>& list);
/// Takes the key as it is stored, with the player's id.
void SetExpire(std::string_view storedKey, float expireSeconds);

/// Stores the expiry times, and writes all preferences to disk.
void Save();

}  // namespace KW::PerPlayerPrefs
