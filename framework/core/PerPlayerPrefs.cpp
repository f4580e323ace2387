/*
 * Keeps each player's values in the device's preferences under keys that start with the player's
 * id, and lets them expire. Writes use that one key form, while the value getters go through
 * FindGetKey, which also tries the older ones. Expiry times live in g_player until Save stores
 * them as JSON, so one set after the last Save is gone at the next Init. Init must come first, as
 * it sets the id and the clock and deletes what has expired.
 */
#include "framework/core/PerPlayerPrefs.h"

#include "engine/core/Global.h"
#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Preferences.h"
#include "framework/core/Assert.h"
#include "framework/core/DictSerialiser.h"

namespace KW::PerPlayerPrefs {
namespace {

namespace Preferences = Engine::Preferences;

constexpr std::string_view kExpiryTableKey = "expire_keys";

struct Player {
    std::string id;
    std::function<double()> clock;
    Engine::Dictionary expiryTimes;  ///< By stored key.
};

Engine::Global<Player> g_player;

bool HasPlayer() { return !g_player->id.empty(); }

std::string CurrentForm(std::string_view key) { return Engine::Format("{0}:{1}", g_player->id, key); }

// For player 7 and key gold, tries 7:gold, then gold:7, then settles for plain gold without a
// check, so that a missing value falls to the caller's default.
std::string FindGetKey(std::string_view key) {
    if (HasPlayer()) {
        for (const std::string& form : {CurrentForm(key), Engine::Format("{0}:{1}", key, g_player->id)})
            if (Preferences::HasKey(form)) return form;
    }
    return std::string(key);
}

template <class T>
void Set(void (*store)(std::string_view, T), std::string_view key, T value, float expireSeconds) {
    if (!HasPlayer()) return;
    store(CurrentForm(key), value);
    // Runs on every write, so an expiry of 0 clears the one that an earlier value left; otherwise
    // the new value would be deleted at the old time.
    SetExpire(CurrentForm(key), expireSeconds);
}

void LoadExpiryTimes() {
    for (const auto& [storedKey, expiry] : DictReader(GetString(kExpiryTableKey)).GetHashtable()) {
        // An entry that is not a number is left out of the table, and its value stays.
        if (!expiry.IsNumber()) continue;
        if (g_player->clock() > expiry.ToDouble()) {
            Preferences::DeleteKey(storedKey);
        } else {
            // Kept in memory because the next Save replaces the whole stored table.
            g_player->expiryTimes.Set(storedKey, expiry);
        }
    }
}

}  // namespace

void Init(std::string playerId, std::function<double()> getTimeFunction) {
    *g_player = {.id = std::move(playerId), .clock = std::move(getTimeFunction)};
    // Must follow the assignment: loading needs the new id to find the table and the new clock to
    // judge it.
    LoadExpiryTimes();
}

std::string GetPlayerId() { return g_player->id; }

std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Preferences::GetString(FindGetKey(key), defaultValue);
}

int GetInt(std::string_view key, int defaultValue) { return Preferences::GetInt(FindGetKey(key), defaultValue); }

float GetFloat(std::string_view key, float defaultValue) {
    return Preferences::GetFloat(FindGetKey(key), defaultValue);
}

double GetDouble(std::string_view key, double defaultValue) {
    const std::string text = GetString(key);
    if (text.empty()) return defaultValue;
    // Written with a point whatever the language, so that a change of language cannot misread it; a number that an
    // older build wrote in the device's own format is still read.
    if (const std::optional<double> number = Engine::ParseDouble(text)) return *number;
    if (const std::optional<double> number = Engine::Culture::Current().ParseNumber(text)) return *number;
    throw Assert::FormatError(Engine::Format("The preference {0} is not a number", key));
}

bool GetStringList(std::string_view key, std::vector<std::string>& listOut) {
    const std::string text = GetString(key);
    if (text.empty()) return false;
    listOut = Engine::Split(text, ',');
    return true;
}

bool HasKey(std::string_view key) { return Preferences::HasKey(CurrentForm(key)); }

void DeleteKey(std::string_view key) { Preferences::DeleteKey(FindGetKey(key)); }

void SetString(std::string_view key, std::string_view value, float expireSeconds) {
    Set(Preferences::SetString, key, value, expireSeconds);
}

void SetInt(std::string_view key, int value, float expireSeconds) {
    Set(Preferences::SetInt, key, value, expireSeconds);
}

void SetFloat(std::string_view key, float value, float expireSeconds) {
    Set(Preferences::SetFloat, key, value, expireSeconds);
}

void SetDouble(std::string_view key, double value, float expireSeconds) {
    SetString(key, Engine::NumberToString(value), expireSeconds);
}

// An empty list is stored as empty text, which GetStringList reports as nothing stored.
void SetStringList(std::string_view key, const std::vector<std::string>& list) {
    if (HasPlayer()) Preferences::SetString(CurrentForm(key), Engine::Join(list, ","));
}

void SetExpire(std::string_view storedKey, float expireSeconds) {
    if (expireSeconds > 0) {
        g_player->expiryTimes.Set(storedKey, g_player->clock() + expireSeconds);
    } else {
        g_player->expiryTimes.Remove(storedKey);
    }
}

void Save() {
    // The table is itself a player's value with no expiry, so it is dropped when there is no
    // player.
    SetString(kExpiryTableKey, Engine::Json::Write(g_player->expiryTimes));
    Preferences::Save();
}

}  // namespace KW::PerPlayerPrefs
