/*
 * Stores the shared choices in a new player's own document, which both queries read, so later
 * changes to the shared ones leave existing accounts alone.
 */
#include "localserver/features/Greetings.h"

#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kGreetings = "greetings";
constexpr const char* kChainedOffers = "chained_offers";

void ChooseGreetings(Request& request) {
    const Dictionary choices = request.Shared().Document("new_accounts");
    if (choices.Get(kGreetings) == Value(false))
        request.Player().Replace(kGreetings, {{"quiet", true}, {kChainedOffers, choices.Get(kChainedOffers).ToBool()}});
}

const Feature kGreetingsFeature = Feature("greetings").OnNewAccount(ChooseGreetings, FIRST);

}  // namespace

bool IsQuietAccount(Request& request) { return request.Player().Document(kGreetings).Get("quiet").ToBool(); }

bool RunsChainedOffers(Request& request) {
    // With nothing stored the account is not quiet, so offers run; the stored flag decides only
    // for quiet ones.
    return !IsQuietAccount(request) || request.Player().Document(kGreetings).Get(kChainedOffers).ToBool();
}

}  // namespace Brim::LocalServer
