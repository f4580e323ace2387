// The crates of the stadiums mode, in the "crates" list of the "stadiums" document, one a slot. A crate waits locked
// until the player starts its unlock (one at a time, the others busy meanwhile); it is unlocked once the server's clock
// passes its "open_finish_ts", or at once for its "cost_amount" in gems, and is then opened. A free crate comes every
// few hours besides, opened where it is collected; the document's "free_crate" names it while it is ready, for the
// menu's badge, from the first time that the player has looked for one.

#include "localserver/features/modes/StadiumCrates.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Packs.h"
#include "localserver/features/Tutorial.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/modes/Stadiums.h"

namespace Brim::LocalServer {
namespace {

Dictionary CrateSettings(const Request& request) { return request.Params("stadiums_mode").At("crates").AsDictionary(); }

Dictionary StadiumsState(Request& request) { return request.Player().Document("stadiums"); }

List Crates(Request& request) { return ListIn(StadiumsState(request), "crates"); }

/// The place of the stadium in the ladder, from 1; the first stadium's for one that is not in it.
int TierOf(const std::string& stadiumId) {
    const auto& stadiums = StadiumsModeParams::Instance()->m_stadiums;
    const auto found = std::ranges::find(stadiums, stadiumId, &StadiumsModeParams::StadiumsModeDefinition::m_id);
    return found == stadiums.end() ? 1 : static_cast<int>(found - stadiums.begin()) + 1;
}

Dictionary CrateAt(Request& request, int index) {
    const List crates = Crates(request);
    if (index < 0 || index >= crates.Count()) Decline("INVALID");
    return crates.Items()[index].AsDictionary();
}

bool HasState(const Value& crate, const char* state) { return crate.AsDictionary().Get("state") == state; }

void SetEvery(const List& crates, const char* from, const char* to) {
    for (const Value& crate : crates)
        if (HasState(crate, from)) crate.AsDictionary().Set("state", to);
}

/// Unlocks the crate whose wait has run out. Returns whether one was.
bool SettleUnlock(Request& request) {
    const List crates = Crates(request);
    const auto unlocking =
        std::ranges::find_if(crates, [](const Value& crate) { return HasState(crate, "unlocking"); });
    if (unlocking == crates.end()) return false;
    if (unlocking->AsDictionary().Get("open_finish_ts").ToDouble() > request.Now()) return false;
    unlocking->AsDictionary().Set("state", "unlocked");
    SetEvery(crates, "busy", "locked");
    return true;
}

std::string FreeCrateId(const Request& request, const Dictionary& stadiums) {
    const std::string stadiumId = stadiums.Get("current_stadium").ToString();
    return Engine::Format("{0}_tier_{1}", CrateSettings(request).At("free_crate").AsText(), TierOf(stadiumId));
}

/// Zero until the first free crate has been collected: a player's first one is ready at once.
double FreeCrateNextTs(const Dictionary& stadiums) { return stadiums.Get("free_crate_next_available_ts").ToDouble(); }

/// The free crate that the document names while it is ready, or empty.
std::string ReadyFreeCrate(const Request& request, const Dictionary& stadiums) {
    return FreeCrateNextTs(stadiums) <= request.Now() ? FreeCrateId(request, stadiums) : "";
}

/// Names the free crate in the document while it is ready. Returns whether that changed.
bool SettleFreeCrate(Request& request) {
    const std::string ready = ReadyFreeCrate(request, StadiumsState(request));
    const Value& named = StadiumsState(request).Get("free_crate");
    if (named.IsText() && named.AsText() == ready) return false;
    StadiumsState(request).Set("free_crate", ready);
    return true;
}

/// A player who has never looked for a free crate may not have the crates yet, and is not told of one.
bool HasLookedForFreeCrate(Request& request) { return StadiumsState(request).Get("free_crate").IsText(); }

void SettleOnLogin(Request& request) {
    SettleUnlock(request);
    if (HasLookedForFreeCrate(request)) SettleFreeCrate(request);
}

/// Whether the server's clock has run out the unlocking crate's wait, or brought back or taken away a free crate that
/// the player has looked for, in stadiums that are only read.
bool HasFallenDue(const Request& request, const Dictionary& stadiums) {
    const Value& crates = stadiums.Get("crates");
    if (!crates.IsList()) return true;
    const auto unlocking =
        std::ranges::find_if(crates.AsList(), [](const Value& crate) { return HasState(crate, "unlocking"); });
    if (unlocking != crates.AsList().end() &&
        unlocking->AsDictionary().Get("open_finish_ts").ToDouble() <= request.Now())
        return true;
    const Value& named = stadiums.Get("free_crate");
    return named.IsText() && named.AsText() != ReadyFreeCrate(request, stadiums);
}

/// A crate whose wait runs out, or a free crate that comes back, changes the stadiums by the server's clock alone: the
/// first request after it, whichever it is, settles it and sends the stadiums.
void SettleByClock(Request& request) {
    if (!request.HasPlayer()) return;
    // Every request asks, and nearly all find nothing due: those only look at the stadiums.
    const Dictionary& stadiums = request.Player().Peek("stadiums");
    if (!stadiums.Has("crates") || !HasFallenDue(request, stadiums)) return;
    const bool unlocked = SettleUnlock(request);
    const bool freeCrate = HasLookedForFreeCrate(request) && SettleFreeCrate(request);
    if (unlocked || freeCrate) SendStadiumsUpdate(request);
}

void CheckUnlockingCrate(Request& request) {
    if (SettleUnlock(request)) SendStadiums(request);
}

/// The client has shown a state that was not the server's: it is given the server's instead.
void Refuse(Request& request, const std::string& status) {
    SendStadiums(request);
    request.Reply({{"status", status}});
}

void StartUnlockingCrate(Request& request) {
    SettleUnlock(request);
    const Dictionary crate = CrateAt(request, request.Int("crate_index"));
    const List crates = Crates(request);
    if (std::ranges::any_of(crates, [](const Value& other) { return HasState(other, "unlocking"); }))
        return Refuse(request, "CRATE_BUSY");
    if (!HasState(crate, "locked")) return Refuse(request, "INVALID");

    crate.Set("state", "unlocking");
    crate.Set("open_start_ts", request.Now());
    crate.Set("open_finish_ts", request.Now() + crate.Get("open_ts").ToDouble() * 3600);
    SetEvery(crates, "locked", "busy");
    SendStadiums(request);
    request.Reply({{"status", "SUCCESS"}});
}

/// Skips the wait. The lesson that shows how pays for the first skip.
void UnlockCrate(Request& request) {
    SettleUnlock(request);
    const Dictionary crate = CrateAt(request, request.Int("crate_index"));
    if (HasState(crate, "unlocked")) return Refuse(request, "INVALID");
    if (IsLessonDone(request, PlayerTutorial::eLesson::OpenCrate))
        Wallet(request).Spend(eResourceType::gems, crate.Get("cost_amount").ToInt(), crate.Get("id").AsText());

    const bool wasUnlocking = HasState(crate, "unlocking");
    crate.Set("state", "unlocked");
    if (wasUnlocking) SetEvery(Crates(request), "busy", "locked");
    SendStadiums(request);
    request.Reply({{"status", "SUCCESS"}});
}

void OpenCrate(Request& request) {
    SettleUnlock(request);
    const int index = request.Int("crate_index");
    const Dictionary crate = CrateAt(request, index);
    if (!HasState(crate, "unlocked")) return Refuse(request, "NOT_UNLOCKED");

    const std::string id = crate.Get("id").AsText();
    Crates(request).Items().erase(Crates(request).Items().begin() + index);
    RewardsDefinition contents = OpenPackContents(request, id);
    SendStadiums(request);
    request.Reply({{"status", "SUCCESS"}, {"crate_id", id}, {"rewards", ToDictionary(contents)}});
}

std::string FreeCrateId(Request& request) { return FreeCrateId(request, StadiumsState(request)); }

double FreeCrateNextTs(Request& request) { return FreeCrateNextTs(StadiumsState(request)); }

Dictionary FreeCrateStatus(Request& request) {
    const double next = FreeCrateNextTs(request);
    return {{"has_free_crate", next <= request.Now()},
            {"next_available_ts", static_cast<std::int64_t>(std::ceil(next))},
            {"free_crate_id", FreeCrateId(request)}};
}

void CheckFreeCrate(Request& request) {
    if (SettleFreeCrate(request)) SendStadiums(request);
    request.Reply(FreeCrateStatus(request));
}

void CollectFreeCrate(Request& request) {
    if (FreeCrateNextTs(request) > request.Now()) {
        request.Reply(FreeCrateStatus(request));
        return request.Reply({{"message", "FreeCrateNotReady"}});
    }
    const std::string id = FreeCrateId(request);
    const double next = request.Now() + CrateSettings(request).At("free_crate_hours").ToDouble() * 3600;
    StadiumsState(request).Set("free_crate", "");
    StadiumsState(request).Set("free_crate_next_available_ts", next);
    RewardsDefinition contents = OpenPackContents(request, id);
    SendStadiums(request);
    request.Reply({{"status", "success"}, {"crate_id", id}, {"rewards", ToDictionary(contents)}});
}

const Feature kStadiumCrates = Feature("stadium_crates")
                                   .OnLogin(SettleOnLogin, NORMAL - 1)
                                   .OnEveryRequest(SettleByClock)
                                   .Handle("checkUnlockingCrate", CheckUnlockingCrate)
                                   .Handle("startUnlockingCrate", StartUnlockingCrate)
                                   .Handle("unlockCrate", UnlockCrate)
                                   .Handle("openCrate", OpenCrate)
                                   .Handle("checkFreeCrate", CheckFreeCrate)
                                   .Handle("collectFreeCrate", CollectFreeCrate);

}  // namespace

std::string StadiumCrateId(const std::string& stadiumId, const std::string& kind) {
    return Engine::Format("crate_{0}_tier_{1}", kind, TierOf(stadiumId));
}

std::optional<int> GrantCrate(Request& request, const std::string& crateId) {
    const Dictionary pack = request.Params("packs").At("catalogue").AsDictionary().At(crateId).AsDictionary();
    const Dictionary unlock = pack.At("crate").AsDictionary();
    SettleUnlock(request);
    const List crates = Crates(request);
    if (crates.Count() >= CrateSettings(request).At("slots").ToInt()) return std::nullopt;

    const bool anotherUnlocks =
        std::ranges::any_of(crates, [](const Value& crate) { return HasState(crate, "unlocking"); });
    crates.Add(Dictionary{{"id", crateId},
                          {"item_info", pack.Get("item_info").IsList() ? pack.Get("item_info") : Value(List{})},
                          {"open_ts", unlock.At("open_hours").ToDouble()},
                          {"state", anotherUnlocks ? "busy" : "locked"},
                          {"cost_type", "gems"},
                          {"cost_amount", unlock.At("skip_gems").ToInt()},
                          {"open_start_ts", 0.0},
                          {"open_finish_ts", 0.0},
                          {"crate_type", unlock.At("crate_type").AsText()}});
    SendStadiums(request);
    return crates.Count() - 1;
}

}  // namespace Brim::LocalServer
