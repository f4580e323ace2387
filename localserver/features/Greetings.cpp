#include "localserver/features/Greetings.h"

#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kGreetings = "greetings";

void ChooseGreetings(Request& request) {
    if (request.Shared().Document("new_accounts").Get(kGreetings) == Value(false))
        request.Player().Replace(kGreetings, {{"quiet", true}});
}

const Feature kGreetingsFeature = Feature("greetings").OnNewAccount(ChooseGreetings, FIRST);

}  // namespace

bool IsQuietAccount(Request& request) { return request.Player().Document(kGreetings).Get("quiet").ToBool(); }

}  // namespace Brim::LocalServer
