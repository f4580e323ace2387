// What a player shows to others and has chosen for themselves: name, avatar and settings.

#include <algorithm>
#include <array>

#include "engine/core/Text.h"
#include "framework/core/values/BitField.h"
#include "game/config/client/AvatarParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Accounts.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/clans/ClanStore.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kSettings = "settings";
constexpr const char* kAvatars = "avatars";  ///< The names of the unlocked ones, as keys.
constexpr const char* kNames = "names";      ///< Shared: player ids by name in lower case.
constexpr int kAlternativeNames = 3;
constexpr int kSuggestedNames = 5;
// A week, which is 604800 seconds. SendProfile tests with a strict less-than, so an account aged
// exactly that is no longer new.
constexpr double kNewPlayerSeconds = 7 * 24 * 3600;
constexpr size_t kLongestReportType = 500;        ///< Characters.
constexpr const char* kActiveTime = "active_ts";  ///< When the player last logged in.

/// The most characters, or the fewest, of what players type about players: a limit of the game data `profile` that
/// the client's fields keep to as well.
size_t Limit(Request& request, const std::string& key) {
    // The value is signed, so a negative one becomes 0 before the cast; cast as it is, -1 would
    // turn into the largest size_t and lift the limit.
    return static_cast<size_t>(std::max(request.Params("profile").At(key).ToInt(), 0));
}

bool IsPermitted(Request& request, const std::string& name) {
    // A name with blanks at either end is refused rather than trimmed, so the name that is stored
    // is exactly the one that was asked for.
    return name == Engine::Trim(name) &&
           IsShownTextPermitted(name, Limit(request, "player_name_shortest"), Limit(request, "player_name_limit"));
}

/// Words that some players may take offence at, though a name that holds one may mean no harm ("Hellcats"): the
/// server asks the player first, and takes the name once he confirms it.
constexpr std::array kDoubtfulWords{"hell", "damn", "crap", "sucks", "loser", "idiot", "stupid", "dumb", "trash"};

// Finds the words anywhere in the name, also inside longer ones: "Shelly" holds "hell". Only the
// name is lowered, so the words of the table have to be in lower case.
bool MayOffend(const std::string& name) {
    const std::string lower = Engine::ToLower(name);
    return std::ranges::any_of(kDoubtfulWords,
                               [&](std::string_view word) { return lower.find(word) != std::string::npos; });
}

// The player's own name counts as free, which lets them change just its capitals, from "coach" to
// "Coach".
bool IsAvailable(Request& request, const std::string& name) {
    const std::string owner = request.Shared().Document(kNames).Get(Engine::ToLower(name)).ToString();
    return owner.empty() || owner == request.Player().Id();
}

List AlternativesTo(Request& request, const std::string& name) {
    List alternatives;
    const size_t longest = Limit(request, "player_name_limit");
    // There is no upper bound on the number: the loop ends once enough names are free, however
    // many are taken.
    for (int number = 1; alternatives.Count() < kAlternativeNames; ++number) {
        const std::string suffix = std::to_string(number);
        // The name is cut to make room for the number. With a limit of 12, the number 10 leaves
        // the first 10 characters. The min keeps the unsigned subtraction from wrapping when the
        // limit is shorter than the number.
        const std::string candidate =
            Engine::FirstCharacters(name, longest - std::min(suffix.size(), longest)) + suffix;
        if (IsAvailable(request, candidate)) alternatives.Add(candidate);
    }
    return alternatives;
}

void SetName(Request& request) {
    const std::string name = request.Text("name");
    // The answer starts out as a success, and each refusal below replies again with the fields
    // that differ. Nothing is stored until all the checks have passed.
    request.Reply({{"name", name}, {"status", "SUCCESS"}, {"alternatives", List()}});
    if (!IsPermitted(request, name)) return request.Reply({{"status", "NOT_PERMITTED"}});
    if (!IsAvailable(request, name))
        return request.Reply({{"status", "NOT_AVAILABLE"}, {"alternatives", AlternativesTo(request, name)}});
    // A request without the field is treated as not yet confirmed. Sending false skips this
    // question alone; the two checks above still hold for a confirmed name.
    if (request.Field<bool>("reject_bad_words", true) && MayOffend(name))
        return request.Reply({{"status", "NAME_NEEDS_CONFIRM"}});

    const Dictionary profile = request.Player().Document(kProfile);
    const Dictionary names = request.Shared().Document(kNames);
    // The old name is released before the new one is entered. On a change of capitals both have
    // the same key, so the other order would delete the entry just made. It also has to come
    // before the profile's name is overwritten, since the old key is read from there.
    names.Remove(Engine::ToLower(profile.Get("name").ToString()));
    names.Set(Engine::ToLower(name), request.Player().Id());
    profile.Set("name", name);
}

/// Two words of the game, and a number when another coach has both.
std::string MadeUpName(Request& request) {
    static constexpr std::array kFirst{"Blitz",   "Gridiron",  "Red Zone", "Hail Mary", "Endzone",
                                       "Iron",    "Audible",   "Rushing",  "Sideline",  "Shotgun",
                                       "Pigskin", "Goal Line", "Nickel",   "Hurry Up"};
    static constexpr std::array kSecond{"Coach", "Boss", "Chief", "Skipper", "Mentor", "Captain", "General", "Guru"};
    Engine::Random& random = request.Random();
    const std::string name = std::string(kFirst.at(random.Range(0, int(kFirst.size())))) + " " +
                             kSecond.at(random.Range(0, int(kSecond.size())));
    // The name with its number, such as "Blitz Coach57", is not checked again here; SuggestNames
    // does that.
    return IsAvailable(request, name) ? name : name + std::to_string(random.Range(2, 100));
}

/// Names that are free now: another coach may take one before the player asks for it.
void SuggestNames(Request& request) {
    List names;
    // At most 20 tries for 5 names, so that the reply may hold fewer, or none, but the loop ends
    // even when hardly any made-up name passes.
    for (int tries = 0; names.Count() < kSuggestedNames && tries < 4 * kSuggestedNames; ++tries) {
        const std::string name = MadeUpName(request);
        const bool isNew = std::ranges::none_of(names, [&](const Value& taken) { return taken.AsText() == name; });
        // These are the checks of SetName, so that a suggestion is not turned down or questioned
        // when the player picks it.
        if (isNew && IsPermitted(request, name) && !MayOffend(name) && IsAvailable(request, name)) names.Add(name);
    }
    request.Reply({{"suggested_names", names}});
}

// An avatar's bit is its place in UnlockableAvatarNames: with the first and third unlocked, bits 0
// and 2 are set. The client has to read them against the same list in the same order. The whole
// set is sent each time, even after a single unlock.
void SendAvatars(Request& request) {
    const Dictionary unlocked = request.Player().Document(kAvatars);
    KW::BitField bits;
    int bit = 0;
    for (const std::string& name : AvatarParams::Instance()->UnlockableAvatarNames())
        bits.Set(bit++, unlocked.Has(name));
    request.Command("setUnlockedAvatars", {{"unlocked_avatars", bits.Write()}});
}

// Unlocking is a key in a document, so a second grant of the same avatar changes nothing, and the
// item's count plays no part.
void GiveAvatar(Request& request, const RewardItem& item) {
    request.Player().Document(kAvatars).Set(item.m_id, true);
    SendAvatars(request);
}

void SetAvatar(Request& request) {
    const std::string avatar = request.Text("avatar");
    // The core avatars are open to everyone without an entry among the unlocked ones, so both
    // places have to be looked at.
    const bool isFree = std::ranges::count(AvatarParams::Instance()->CoreAvatarNames(), avatar) > 0;
    if (!isFree && !request.Player().Document(kAvatars).Has(avatar)) Reject("The player does not own that avatar");
    request.Player().Document(kProfile).Set("avatar", avatar);
}

// Takes this one setting from the request and leaves the rest of the document as it was.
void SetSettings(Request& request) {
    request.Player().Document(kSettings).Set("invites_allowed", request.Field<bool>("invites_allowed"));
}

void GetGamerCard(Request& request) {
    const std::string id = request.Text("profile_id");
    Documents* player = request.FindPlayer(id);
    if (!player) {
        const auto madeUp = Clans::MadeUpGamerCard(request, id);
        // The next line dereferences madeUp, which relies on Decline not returning.
        if (!madeUp) Decline("NOT_FOUND");
        request.Reply(*madeUp);
        return Clans::AddToGamerCard(request, request.Reply(), id);
    }
    const Dictionary profile = player->Document(kProfile);
    // A clan's own record of its members, when there is one, replaces the time of the last log-in.
    const Value& seen = profile.Has(kActiveTime) ? profile.Get(kActiveTime) : profile.Get("create_time");
    request.Reply({{"player_id", player->Id()},
                   {"name", profile.Get("name")},
                   {"avatar", profile.Get("avatar")},
                   {"level", PlayerLevel(*player)},
                   {"team_power", TeamPower(*player)},
                   {"trophies", player->Document("stadiums").Get("total_trophies").ToInt()},
                   {"last_active", seen.ToDouble()}});
    // The clan's part is added to the reply that was just filled, so it has to come after it, as
    // it does for a made-up player.
    Clans::AddToGamerCard(request, request.Reply(), id);
}

void ReportPlayer(Request& request) {
    const std::string reason = request.Text("reason");
    if (const size_t longest = Limit(request, "report_reason_limit"); Engine::CountCharacters(reason) > longest)
        Reject("A report's reason is longer than " + std::to_string(longest) + " characters");
    // Reports are kept by reported player, then by reporter, so a second report by the same player
    // replaces their first. An overlong reason is rejected above, while an overlong type is merely
    // cut.
    const Dictionary reports = DictionaryIn(request.Shared().Document("reports"), request.Text("reported_player_id"));
    reports.Set(request.Player().Id(),
                Dictionary{{"type", Engine::FirstCharacters(request.Text("report_type"), kLongestReportType)},
                           {"reason", reason}});
}

/// Tests of other features spare their players the choice of a name.
void StartProfile(Request& request) {
    const Dictionary profile = request.Player().Document(kProfile);
    // The list of core avatars must not be empty, or at(0) throws and the account gets no profile.
    profile.Set("avatar", AvatarParams::Instance()->CoreAvatarNames().at(0));
    const Value preset = request.Shared().Document("new_accounts").Get("name");
    if (preset.IsText()) profile.Set("name", preset);
}

void SendProfile(Request& request) {
    // This is the time that GetGamerCard shows as last active; until the first log-in it falls
    // back on the creation time.
    request.Player().Document(kProfile).Set(kActiveTime, request.Now());
    const double age = request.Now() - request.Player().Document(kProfile).At("create_time").ToDouble();
    request.Command("setPlayerIsNew", {{"is_new", age < kNewPlayerSeconds}});
    request.Command("setPlayerSettings", request.Player().Document(kSettings));
    request.Command("setPlayerPermissions", request.Player().Document("permissions"));
    SendAvatars(request);
}

// Defined for the sake of its constructor, which ties GiveAvatar to avatar rewards; nothing here
// refers to the object by name.
const RewardGranter kAvatarRewards(RewardItem::eType::avatar, GiveAvatar);

const Feature kPlayerProfile = Feature("profile")
                                   .OnNewAccount(StartProfile)
                                   .OnLogin(SendProfile, FIRST)
                                   .Handle("setPlayerName", SetName)
                                   .Handle("getPlayerNameSuggestions", SuggestNames)
                                   .Handle("setPlayerAvatar", SetAvatar)
                                   .Handle("setPlayerSettings", SetSettings)
                                   .Handle("getGamerCard", GetGamerCard)
                                   .Handle("reportPlayer", ReportPlayer);

}  // namespace
}  // namespace Brim::LocalServer
