// Crafting: the recipes of the "crafting" entry, open in windows of "window_days" from "week_starts_ts" on, one after
// another, so that a new window always follows. Each window's recipe is an event of its own, whose id names the
// window. A craft is settled as it starts: its cards and resources are spent, and its result is ready to collect, or
// it has failed, at the recipe's "success_chance".

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "game/playerdata/crafting/CraftingEvent.h"
#include "game/playerdata/crafting/CraftingProgress.h"
#include "localserver/Feature.h"
#include "localserver/features/Rewards.h"
#include "localserver/features/Roster.h"
#include "localserver/features/Training.h"
#include "localserver/features/Wallet.h"

namespace Brim::LocalServer {
namespace {

using eState = CraftingProgress::eState;
constexpr double kSecondsADay = 24 * 60 * 60;

Dictionary Entry(const Request& request) { return request.Params("crafting"); }

// In seconds: a "window_days" of 7 gives 604800. It has to be above zero, for WindowAt divides by
// it.
double WindowLength(const Request& request) { return Entry(request).At("window_days").ToDouble() * kSecondsADay; }

/// The window that holds the time: 0 for the first.
long long WindowAt(const Request& request, double time) {
    // Rounds down, not towards zero, or the windows on both sides of the start would share the
    // number 0: half a window before the start is -0.5 and gives -1, one and a half after it gives
    // 1. The moment at which a window ends belongs to the next.
    return std::llround(std::floor((time - Entry(request).At("week_starts_ts").ToDouble()) / WindowLength(request)));
}

/// What the client reads of a recipe in one window.
Dictionary EventOf(const Request& request, const Dictionary& recipe, long long window) {
    const double start =
        Entry(request).At("week_starts_ts").ToDouble() + static_cast<double>(window) * WindowLength(request);
    // A copy, since the recipe belongs to the game data and serves every window.
    const Dictionary written = recipe.Copy();
    // Recipe "x" in window 3 becomes "x_3". Progress and stock are both kept under this id, so
    // each window starts with a fresh count of each. Events takes the number off again, so the two
    // must agree on the form.
    written.Set("id", recipe.At("def_id").AsText() + "_" + std::to_string(window));
    written.Set("start_ts", start);
    written.Set("finish_ts", start + WindowLength(request));
    return written;
}

Dictionary Stored(Request& request) { return DictionaryIn(request.Player().Document("crafting"), "progress"); }
// Shared by all players, by event id: the crafts started so far, which together use up an event's
// stock.
Dictionary Stock(Request& request) { return request.Shared().Document("crafting_stock"); }

// An object apart from the stored document: changes to it last only once they go through Store. A
// craft not yet touched gets its id and otherwise the defaults, and is not stored by being read.
Engine::Ref<CraftingProgress> ProgressOf(Request& request, const std::string& craftId) {
    const auto progress = Engine::Make<CraftingProgress>();
    const Value stored = Stored(request).Get(craftId);
    if (stored.IsNull()) {
        progress->Id = craftId;
    } else {
        ReadInto(*progress, stored.AsDictionary());
    }
    return progress;
}

// Saves and tells the client in one step, so that what it shows does not fall behind what is
// stored.
void Store(Request& request, CraftingProgress& progress) {
    Stored(request).Set(progress.Id, ToDictionary(progress));
    request.Command("setCraftingProgress", ToDictionary(progress));
}

/// The recipes of this window, and those of earlier ones whose rewards wait to be collected.
std::vector<Dictionary> Events(Request& request) {
    const long long window = WindowAt(request, request.Now());
    std::vector<Dictionary> events;
    for (const Value& recipe : Entry(request).At("recipes").AsList()) {
        // Earlier windows are found through the player's own progress, so only those in which he
        // crafted something come up.
        for (const auto& [craftId, stored] : Stored(request)) {
            const Dictionary progress = stored.AsDictionary();
            const std::string prefix = recipe.AsDictionary().At("def_id").AsText() + "_";
            // This window's event is added below in any case, and would be listed twice without
            // this test.
            if (!craftId.starts_with(prefix) || craftId == prefix + std::to_string(window)) continue;
            if (progress.Get("state") != Engine::EnumName(eState::RewardsReady)) continue;
            // One recipe's id may begin another's: for "gold", the key "gold_big_3" passes the
            // prefix test too, but leaves "big_3", which is no number and is dropped.
            const auto earlier = Engine::ParseInt(craftId.substr(prefix.size()));
            if (earlier) events.push_back(EventOf(request, recipe.AsDictionary(), *earlier));
        }
        events.push_back(EventOf(request, recipe.AsDictionary(), window));
    }
    // Read anew on each call, so an event listed after a craft shows the raised count.
    // StartCrafting relies on that when it sends the event again.
    for (const Dictionary& event : events)
        event.Set("bought_stock", Stock(request).Get(event.At("id").AsText()).ToInt());
    return events;
}

/// Rejects the request unless the recipe is one that the player is shown.
Engine::Ref<CraftingEvent> FindEvent(Request& request, const std::string& craftId) {
    // An event of a past window is found only while its rewards wait. Once they are collected, or
    // if the craft failed, its id is refused like an unknown one. Callers need no null test, as
    // Reject does not return.
    for (const Dictionary& event : Events(request)) {
        if (event.At("id") != craftId) continue;
        const auto recipe = Engine::Make<CraftingEvent>();
        ReadInto(*recipe, event);
        return recipe;
    }
    Reject("There is no crafting event " + craftId);
}

// Goes back to the game data for what StartCrafting needs beyond the event, the "success_chance".
// It matches by DefId, which is the same in every window, and not by the event's id.
const Dictionary& RecipeOf(Request& request, const CraftingEvent& event) {
    for (const Value& recipe : Entry(request).At("recipes").AsList())
        if (recipe.AsDictionary().At("def_id") == event.DefId) return recipe.AsDictionary();
    Reject("There is no recipe " + event.DefId);
}

// Serves the log-in and "getCraftingData" alike. The lists run in step, one progress for each
// event, with a default one where the player has not begun.
void SendCrafting(Request& request) {
    const List events;
    const List progress;
    for (const Dictionary& event : Events(request)) {
        events.Add(event);
        progress.Add(ToDictionary(*ProgressOf(request, event.At("id").AsText())));
    }
    request.Command("setAllCraftingEvents", {{"events", events}});
    request.Command("setAllCraftingEventProgress", {{"progress", progress}});
}

/// The chosen cards as the client sends them, keeping only ingredients of the recipe, cards that the player owns and
/// that pass the ingredient's filter, and no card twice.
std::vector<CraftingProgress::PlayerIngredient> ChosenCards(Request& request, const CraftingEvent& event) {
    CraftingProgress sent;
    // Wrapped to look like a whole progress, so that the same reader takes in what the client
    // sent.
    ReadSent(sent, Dictionary{{"ingredients", request.Field<Dictionary>("ingredients", {})}});
    // Spans all ingredients, so one card cannot fill two of them.
    std::set<std::string> used;
    std::vector<CraftingProgress::PlayerIngredient> chosen;
    for (const auto& ingredient : event.Ingredients) {
        if (ingredient.IngredientType != eIngredientType::player_sql) continue;
        const auto* entry = sent.GetIngredient(ingredient.Id);
        if (!entry) continue;
        CraftingProgress::PlayerIngredient& kept =
            chosen.emplace_back(CraftingProgress::PlayerIngredient{ingredient.Id});
        for (const std::string& cardId : entry->ItemIds) {
            const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), cardId);
            // The insertion stands last on purpose: a card that fails this ingredient's filter is
            // not marked as used, and may still fill a later one. An ingredient without a filter
            // takes no card.
            if (!card || !ingredient.Filter || !ingredient.Filter->Test(*card) || !used.insert(cardId).second) continue;
            // Five suitable cards for an ingredient that needs three leave the first three. Too
            // few are kept as they are, since a half-filled recipe may be saved; Shortfall asks
            // for the full number.
            if (std::ssize(kept.ItemIds) < ingredient.ValueRequired) kept.ItemIds.push_back(cardId);
        }
    }
    return chosen;
}

// Saves the choice and spends nothing. Only a craft in state None takes one, so cards cannot be
// swapped once it has started.
void UpdateIngredients(Request& request) {
    const Engine::Ref<CraftingEvent> event = FindEvent(request, request.Text("craft_event_id"));
    const Engine::Ref<CraftingProgress> progress = ProgressOf(request, event->Id);
    if (progress->State != eState::None) return request.Reply({{"status", "CRAFT_IN_PROGRESS"}});
    progress->Ingredients = ChosenCards(request, *event);
    Store(request, *progress);
    request.Reply({{"status", "Success"}});
}

/// Why the chosen cards and the player's resources cannot make the recipe now; empty when they can.
std::string Shortfall(Request& request, const CraftingEvent& event, CraftingProgress& progress) {
    // Only looks, and stops at the first obstacle in the recipe's order. The text it returns goes
    // to the client as the reply's "status", so its spelling matters.
    Wallet wallet(request);
    for (auto& ingredient : event.Ingredients) {
        eResourceType type{};
        if (ingredient.TryGetResourceType(type)) {
            if (wallet.Balance(type) < ingredient.ValueRequired) return "MissingResources";
            continue;
        }
        const auto* entry = progress.GetIngredient(ingredient.Id);
        if (!entry || std::ssize(entry->ItemIds) != ingredient.ValueRequired) return "MissingCards";
        // ChosenCards has tested ownership and the filter, but neither locks nor training, so a
        // card can be chosen and saved and still be turned down here.
        for (const std::string& cardId : entry->ItemIds) {
            const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), cardId);
            // A card in training is the slot's until its rewards are collected, and would be lost to both.
            if (!card || IsLocked(*card) || IsInTraining(request, cardId)) return "CardsUnavailable";
        }
    }
    return {};
}

// Checks nothing itself: call it only after Shortfall has come back empty for the same event and
// progress.
void Spend(Request& request, const CraftingEvent& event, const CraftingProgress& progress) {
    std::vector<std::string> spent;
    for (const auto& ingredient : event.Ingredients) {
        eResourceType type{};
        if (ingredient.TryGetResourceType(type)) Wallet(request).Spend(type, ingredient.ValueRequired, event.Id);
    }
    for (const auto& chosen : progress.Ingredients)
        for (const std::string& cardId : chosen.ItemIds) spent.push_back(cardId);
    for (const std::string& cardId : spent) RemoveItem(request, cardId);
}

/// A record of the spent cards, so that the recipe can show them afterwards.
Dictionary SpentItems(Request& request, const CraftingProgress& progress) {
    // Has to run before Spend: a card that has been removed is no longer found, and would be
    // missing from the record.
    Dictionary spent;
    for (const auto& chosen : progress.Ingredients)
        for (const std::string& cardId : chosen.ItemIds)
            if (const Engine::Ref<BrimItem> card = FindOwnedItem(request.Player(), cardId))
                spent.Set(cardId, Dictionary{{"id", cardId},
                                             {"def_id", card->m_defId},
                                             {"level", card->m_level},
                                             {"player_ingredient_id", chosen.Id}});
    return spent;
}

void StartCrafting(Request& request) {
    const Engine::Ref<CraftingEvent> event = FindEvent(request, request.Text("craft_id"));
    const Engine::Ref<CraftingProgress> progress = ProgressOf(request, event->Id);
    // A craft under way, or one whose result has not been collected or reset, stops here, before
    // its cards could be replaced by a new choice.
    if (progress->State != eState::None) return request.Reply({{"status", "CraftInProgress"}});
    if (!event->Active()) return request.Reply({{"status", "EventFinished"}});
    if (event->RemainingStock() < 1) return request.Reply({{"status", "OutOfStock"}});
    progress->Ingredients = ChosenCards(request, *event);
    if (const std::string shortfall = Shortfall(request, *event, *progress); !shortfall.empty()) {
        // The choice is kept although the craft cannot start, so the player need not pick the
        // cards again.
        Store(request, *progress);
        return request.Reply({{"status", shortfall}});
    }

    const Dictionary spent = SpentItems(request, *progress);
    Spend(request, *event, *progress);
    // Counted before the roll, so a failed craft uses up stock as well: with 4 bought, this one
    // makes it 5 whatever comes of it.
    Stock(request).Set(event->Id, event->BoughtStock + 1);
    // At a chance of 0.25, a roll of 0.1 succeeds and one of exactly 0.25 fails.
    const bool succeeded = request.Random().NextFloat() < RecipeOf(request, *event).At("success_chance").ToFloat();
    progress->State = succeeded ? eState::RewardsReady : eState::Failed;
    // The record is put in by way of the written form and read back, so that Store saves it and
    // sends it with the rest of the progress.
    Dictionary written = ToDictionary(*progress);
    written.Set("spent_items", spent);
    ReadInto(*progress, written);
    Store(request, *progress);
    // The count of bought stock has changed since the event was found, so it is listed again and
    // the client gets the new one.
    request.Command("setCraftingEvent", [&] {
        for (const Dictionary& listed : Events(request))
            if (listed.At("id") == event->Id) return listed;
        return Dictionary();
    }());
    // Says that the craft was accepted, not that it worked: the outcome is the state that Store
    // has sent.
    request.Reply({{"status", "Success"}});
}

void CollectRewards(Request& request) {
    const Engine::Ref<CraftingEvent> event = FindEvent(request, request.Text("craft_id"));
    const Engine::Ref<CraftingProgress> progress = ProgressOf(request, event->Id);
    if (progress->State != eState::RewardsReady) return request.Reply({{"status", "NoRewards"}});
    // The state moves on in the same request as the grant, so a second request finds no
    // RewardsReady and gets "NoRewards".
    RewardsDefinition granted = Grant(request, event->Rewards);
    progress->State = eState::Succeeded;
    // Only collected crafts are counted, and ResetCompleted holds this count against the player's
    // limit.
    progress->NumCompleted += 1;
    progress->Ingredients.clear();
    Store(request, *progress);
    request.Reply({{"status", "Success"}, {"rewards", ToDictionary(granted)}});
}

/// A failed craft's cards are gone; the recipe can be filled again.
void ResetFailed(Request& request) {
    const Engine::Ref<CraftingEvent> event = FindEvent(request, request.Text("craft_id"));
    const Engine::Ref<CraftingProgress> progress = ProgressOf(request, event->Id);
    // Without this test a reset could throw away rewards that still wait. NumCompleted stays as it
    // is, so a failure does not count towards the player's limit.
    if (progress->State != eState::Failed) return request.Reply({{"status", "NotFailed"}});
    progress->State = eState::None;
    progress->Ingredients.clear();
    Store(request, *progress);
    request.Reply({{"status", "Success"}});
}

void ResetCompleted(Request& request) {
    const Engine::Ref<CraftingEvent> event = FindEvent(request, request.Text("craft_id"));
    const Engine::Ref<CraftingProgress> progress = ProgressOf(request, event->Id);
    // The player's limit is kept here alone: StartCrafting wants the state None, and a collected
    // craft gets back to it only through this reset. With a PerPlayerStock of 3, the third
    // collection makes the count 3 and the reset is refused. The next window's event has an id of
    // its own and counts from the start.
    if (progress->State != eState::Succeeded || progress->NumCompleted >= event->PerPlayerStock)
        return request.Reply({{"status", "LimitReached"}});
    progress->State = eState::None;
    Store(request, *progress);
    request.Reply({{"status", "Success"}});
}

// A craft goes from None to RewardsReady or Failed as it starts, and from RewardsReady to
// Succeeded when collected. The two resets lead back to None, each from its own end state, so the
// client has to call the right one before it can craft again.
const Feature kCrafting = Feature("crafting")
                              .OnLogin(SendCrafting)
                              .Handle("getCraftingData", SendCrafting)
                              .Handle("updateCraftingIngredients", UpdateIngredients)
                              .Handle("startCrafting", StartCrafting)
                              .Handle("collectCraftingRewards", CollectRewards)
                              .Handle("resetFailedCrafting", ResetFailed)
                              .Handle("resetCompletedCrafting", ResetCompleted);

}  // namespace
}  // namespace Brim::LocalServer
