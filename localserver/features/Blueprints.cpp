// Fusing a blueprint with its base card, which takes a while, into the limited edition that the blueprint stands for.

#include <algorithm>

#include "game/config/cards/UpgradePlayerParams.h"
#include "localserver/Feature.h"
#include "localserver/features/Roster.h"

namespace Brim::LocalServer {
namespace {

// Added to the clock when a fuse starts: one begun at 1000 has a "finish_ts" of 1005. Nothing runs
// at that moment; the first status request from then on settles the fuse.
constexpr double kFuseSeconds = 5;

/// By blueprint id: "base_set_id", "finish_ts", and once it has ended, "status" and "granted_item_id".
Dictionary Merges(Documents& player) { return player.Document("blueprint_merges"); }

// An ordinary reply rather than an error. StartBlueprintMerge leaves through it before it stores
// anything, so a refused fuse leaves no trace.
void Refuse(Request& request, const std::string& message) {
    request.Reply({{"status", "REFUSED"}, {"error_message", message}});
}

/// Empty when the two may fuse, else what stands in the way.
std::string FuseProblem(const BrimBlueprintItem& blueprint, const BrimPlayerItem& base) {
    if (std::ranges::count(blueprint.m_baseIds, base.m_defId) == 0)
        return "This card does not fuse with the blueprint.";
    // Asked when the fuse starts and again when it ends: the start takes neither card away, so
    // either may be locked or gone by then.
    if (base.m_level < UpgradePlayerParams::Instance()->GetBlueprintFuseLevel())
        return "Train the card to its highest level first.";
    if (base.IsLocked() || blueprint.IsLocked()) return "A locked card cannot be fused.";
    return {};
}

void StartBlueprintMerge(Request& request) {
    const std::string blueprintId = request.Text("blueprint_id");
    const Value running = Merges(request.Player()).Get(blueprintId);
    // A merge without a "status" is still open. Asking again leaves its "finish_ts" alone, so
    // repeated requests neither restart the wait nor stack up fuses.
    if (!running.IsNull() && running.AsDictionary().Get("status").IsNull()) {
        request.Reply({{"status", "PENDING"}});
        return;
    }
    const auto blueprint = FindOwnedItem(request.Player(), blueprintId).As<BrimBlueprintItem>();
    if (!blueprint) return Refuse(request, "You no longer have this blueprint.");
    const auto base = RosterOf(request.Player()).FindItem(request.Text("base_set_id"));
    if (!base) return Refuse(request, "You no longer have the card to fuse it with.");
    if (const std::string problem = FuseProblem(*blueprint, *base); !problem.empty()) return Refuse(request, problem);

    // Replaces the whole record, so the "status" and "granted_item_id" of an earlier, ended merge
    // of this blueprint go with it, and the new one counts as open.
    Merges(request.Player())
        .Set(blueprintId, Dictionary{{"base_set_id", base->ID()}, {"finish_ts", request.Now() + kFuseSeconds}});
    request.Reply({{"status", "PENDING"}});
}

/// Takes both cards, and gives the one that they become, which plays wherever the base card played.
std::string Fuse(Request& request, const BrimBlueprintItem& blueprint, const std::string& baseId) {
    // The caller still holds the blueprint, so its m_targetId can be read after the removal. The
    // base card goes last: its successor has to exist first, and takes over its places while it is
    // still there.
    RemoveItem(request, blueprint.ID());
    const std::string fusedId = AddCards(request, {blueprint.m_targetId}).at(0)->ID();
    TakePlaceOf(request, baseId, fusedId);
    RemoveCards(request, {baseId});
    return fusedId;
}

void GetBlueprintMergeStatus(Request& request) {
    const std::string blueprintId = request.Text("blueprint_id");
    const Value stored = Merges(request.Player()).Get(blueprintId);
    if (stored.IsNull()) {
        request.Reply({{"status", "FAILED"},
                       {"granted_item_id", ""},
                       {"error_message", "No fuse is under way for this blueprint."}});
        return;
    }
    const Dictionary& merge = stored.AsDictionary();
    if (merge.Get("status").IsNull()) {
        // Settled from the very second of "finish_ts" on: with 1005 stored, 1004.9 is pending and
        // 1005 is not.
        if (merge.Get("finish_ts").ToDouble() > request.Now()) {
            request.Reply({{"status", "PENDING"}});
            return;
        }
        const auto blueprint = FindOwnedItem(request.Player(), blueprintId).As<BrimBlueprintItem>();
        const auto base = RosterOf(request.Player()).FindItem(merge.Get("base_set_id").AsText());
        // The null test comes first, so FuseProblem sees two real cards, and an empty problem
        // below also means that both can be dereferenced.
        const std::string problem =
            !blueprint || !base ? "A card of the fuse has gone." : FuseProblem(*blueprint, *base);
        // Once a status is stored, later requests skip this block and repeat the stored result, so
        // a blueprint is not fused twice when the client asks again.
        merge.Set("status", problem.empty() ? "SUCCESS" : "FAILED");
        merge.Set("granted_item_id", problem.empty() ? Fuse(request, *blueprint, base->ID()) : "");
        merge.Set("error_message", problem);
    }
    request.Reply({{"status", merge.Get("status")},
                   {"granted_item_id", merge.Get("granted_item_id")},
                   {"error_message", merge.Get("error_message")}});
}

const Feature kBlueprints = Feature("blueprints")
                                .Handle("startBlueprintMerge", StartBlueprintMerge)
                                .Handle("getBlueprintMergeStatus", GetBlueprintMergeStatus);

}  // namespace
}  // namespace Brim::LocalServer
