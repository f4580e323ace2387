/*
 * Keeps the server's messages in order of priority and chooses which to show, from their time
 * windows, the pictures on the device and when each was last seen. Client commands change the
 * list, Login loads the seen times, and SetSeen updates and stores them. Messages and seen times
 * are linked only by id, so clearing a message leaves its seen time in place.
 */
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"

#include "engine/core/Json.h"
#include "framework/core/ListExtensions.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/ServerTransactionController.h"

namespace Brim {
namespace {

using KW::SyncedTime;
using KW::Frontend::TextureManager;
using KW::Server::ServerTransactionController;

constexpr const char* kSeenTimesKey = "motd:seen_times";
constexpr float kSecondsPerHour = 3600;
constexpr double kPrefetchLeadSeconds = 3 * 24 * kSecondsPerHour;
constexpr double kRememberSeconds = 7 * 24 * kSecondsPerHour;

}  // namespace

bool IsPlainTextureName(const std::string& name) {
    // std::isalnum is undefined for negative values other than EOF, which a plain char can hold;
    // hence the cast.
    const auto isPlain = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; };
    // all_of is true for an empty range, so an empty name needs its own test. Dots and slashes
    // fail, which refuses both "a/b" and "..".
    return !name.empty() && std::ranges::all_of(name, isPlain);
}

void PlayerMessageOfTheDayData::Message::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", Id);
    s.Serialise("priority", Priority);
    float debounceHours = 0;
    s.Serialise("debounce", debounceHours);
    // The server sends hours, fractions included: 0.5 becomes 1800 seconds.
    DebouceSeconds = debounceHours * kSecondsPerHour;
    // A known message is read again into the same object, so the old window must go first. The
    // defaults leave it open from the start, with no end.
    m_startTs = 0;
    m_finishTs = std::numeric_limits<double>::max();
    s.Serialise("start_ts", m_startTs);
    s.Serialise("finish_ts", m_finishTs);
    s.Serialise("required_textures", m_requiredTextures);
    Data = s.GetHashtable();

    const double now = SyncedTime::GetCurrentTimeInSeconds();
    const auto textures = TextureManager::Instance();
    // Pictures are fetched from three days before the start until the finish. A message that
    // starts on day 10 qualifies once day 7 has passed.
    if (textures && now < m_finishTs && now > m_startTs - kPrefetchLeadSeconds)
        for (const std::string& texture : m_requiredTextures)
            if (IsPlainTextureName(texture)) textures->PrefetchTexture(texture);
}

bool PlayerMessageOfTheDayData::Message::ShouldShow(double ts) const {
    const auto isOnDevice = [textures = TextureManager::Instance()](const std::string& texture) {
        return textures && IsPlainTextureName(texture) && textures->IsTextureAvailableLocally(texture);
    };
    // A message that needs no pictures depends on its times alone. One refused name, or no texture
    // manager, keeps a message with pictures hidden.
    return std::ranges::all_of(m_requiredTextures, isOnDevice) && m_startTs <= ts && ts <= m_finishTs;
}

PlayerMessageOfTheDayData::PlayerMessageOfTheDayData() {
    using Self = PlayerMessageOfTheDayData;
    ServerTransactionController::RegisterClientCommand("addMessageOfTheDay", {this, &Self::AddMessageOfTheDay});
    ServerTransactionController::RegisterClientCommand("setMessagesOfTheDay", {this, &Self::SetMessagesOfTheDay});
    ServerTransactionController::RegisterClientCommand("clearMessagesOfTheDay", {this, &Self::ClearMessagesOfTheDay});
}

void PlayerMessageOfTheDayData::Login() {
    // Cleared before the early return, so that times held from an earlier login don't remain when
    // nothing is stored.
    m_seenTimes.clear();
    const std::string stored = KW::PerPlayerPrefs::GetString(kSeenTimesKey);
    if (stored.empty()) return;

    const double now = SyncedTime::GetCurrentTimeInSeconds();
    // Entries that aren't numbers or are a week old are left out, and the save below removes them
    // from storage too.
    for (const auto& [id, seen] : KW::DictReader(stored).GetHashtable())
        if (seen.IsNumber() && now - seen.ToDouble() < kRememberSeconds) m_seenTimes[id] = seen.ToDouble();
    SaveSeenTimes();
}

PlayerMessageOfTheDayData::Messages PlayerMessageOfTheDayData::GetNextMessages() const {
    const double ts = SyncedTime::GetCurrentTimeInSeconds();
    Messages showable = m_messages;
    std::erase_if(showable, [ts](const auto& message) { return !message->ShouldShow(ts); });
    // One due message is enough to bring back all the showable ones, even those seen a moment ago.
    // With none due the list is empty.
    const bool isAnyDue = std::ranges::any_of(showable, [&](const auto& message) { return IsDue(*message, ts); });
    return isAnyDue ? InShowingOrder(showable, ts) : Messages();
}

PlayerMessageOfTheDayData::Messages PlayerMessageOfTheDayData::GetAllMessages() const {
    return InShowingOrder(m_messages, SyncedTime::GetCurrentTimeInSeconds());
}

void PlayerMessageOfTheDayData::SetSeen(const Message& message) {
    m_seenTimes[message.Id] = SyncedTime::GetCurrentTimeInSeconds();
    SaveSeenTimes();
}

void PlayerMessageOfTheDayData::AddMessageOfTheDay(const std::string& json) {
    KW::DictReader reader(json);
    const auto id = reader.Read<std::string>("id");
    const auto known = std::ranges::find_if(m_messages, [&](const auto& message) { return message->Id == id; });
    const bool isNew = known == m_messages.end();
    // A known id keeps its object, so whoever holds the message sees the update. Its priority may
    // have changed, so the list is sorted again in either case.
    const Engine::Ref<Message> message = isNew ? Engine::Make<Message>() : *known;
    message->Serialise(reader);
    if (isNew) m_messages.push_back(message);
    SortByPriority();
}

void PlayerMessageOfTheDayData::SetMessagesOfTheDay(const std::string& json) {
    m_messages = KW::DictReader(json).Read("messages", m_messages);
    SortByPriority();
}

void PlayerMessageOfTheDayData::ClearMessagesOfTheDay(const std::string& json) {
    const auto prefix = KW::DictReader(json).Read<std::string>("prefix");
    // Every id starts with an empty prefix, so an empty one clears the whole list.
    std::erase_if(m_messages, [&](const auto& message) { return message->Id.starts_with(prefix); });
}

// Has to follow each change that adds messages or alters priorities, since InShowingOrder takes
// the order of unseen messages from this list.
void PlayerMessageOfTheDayData::SortByPriority() {
    KW::ListExtensions::SortAscending(m_messages, [](const auto& message) { return message->Priority; });
}

PlayerMessageOfTheDayData::Messages PlayerMessageOfTheDayData::InShowingOrder(Messages messages, double ts) const {
    // The sort is stable, so the unseen ones stay in order of priority.
    KW::ListExtensions::SortDescending(messages, [&](const auto& message) {
        const auto seen = m_seenTimes.find(message->Id);
        // Infinity puts an unseen message ahead of any that has been seen.
        if (seen == m_seenTimes.end()) return std::numeric_limits<double>::infinity();
        // Waiting time is measured in debounce periods: 6 hours with a debounce of 2 scores 3,
        // ahead of 10 hours with a debounce of 5, which scores 2. A debounce of zero counts as one
        // second to avoid dividing by zero.
        return (ts - seen->second) / (message->DebouceSeconds > 0 ? message->DebouceSeconds : 1);
    });
    return messages;
}

bool PlayerMessageOfTheDayData::IsDue(const Message& message, double ts) const {
    const auto seen = m_seenTimes.find(message.Id);
    // The comparison is strict, so a message seen exactly one debounce ago isn't due yet.
    return seen == m_seenTimes.end() || ts - seen->second > message.DebouceSeconds;
}

void PlayerMessageOfTheDayData::SaveSeenTimes() const {
    // Writes the whole map each time, replacing what was stored under the key.
    KW::PerPlayerPrefs::SetString(kSeenTimesKey, Engine::Json::Write(KW::DictSerialiser::GenericWrite(m_seenTimes)));
}

}  // namespace Brim
