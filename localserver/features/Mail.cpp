// A player's mail.
#include "localserver/Feature.h"

namespace Brim::LocalServer {

namespace {

constexpr const char* kMail = "mail";  ///< Under "mail", the list as the client reads it.

// TODO: handle updateMail, with the inbox.
void SendMail(Request& request) {
    request.Command("SetMail", {{"mail", ListIn(request.Player().Document(kMail), "mail")}});
}

const Feature kMailbox = Feature("mail").OnLogin(SendMail, FIRST).Handle("fetchMail", SendMail);

}  // namespace

}  // namespace Brim::LocalServer
