/*
 * Sends the wanted name and keeps the reply's dictionary for the caller. A request stopped by the
 * firewall gets a made-up reply with the status NOT_PERMITTED, so that it reads like an ordinary
 * refusal.
 */
#include "game/playerdata/requests/SetPlayerNameLogic.h"

#include "engine/core/Json.h"
#include "engine/core/Text.h"
#include "framework/core/Debug.h"

namespace Brim {
namespace {

constexpr int kForbidden = 403;
constexpr std::string_view kFirewallPage =
    "This website is using a security service to protect itself from online attacks";

}  // namespace

SetPlayerNameLogic::SetPlayerNameLogic(std::string name, bool rejectBadWords)
    : TransactionLogic(ORDER_DEPENDENT), m_name(std::move(name)) {
    m_data.Serialise("name", m_name);
    m_data.Serialise("reject_bad_words", rejectBadWords);
}

bool SetPlayerNameLogic::ReplaceUnexpectedResponse(int responseCode, const std::string& body,
                                                   std::string& replacementJson) {
    using namespace Engine;
    // Both the code and the page's text must match; a 403 with another body is left alone.
    if (responseCode != kForbidden || !Contains(body, kFirewallPage)) return false;
    const Dictionary refusal{{"name", m_name}, {"status", "NOT_PERMITTED"}, {"alternatives", List()}};
    // The refusal is written as JSON text first, because "data" holds a string inside the list of
    // commands.
    replacementJson = Json::Write(List{Dictionary{{"ID", GetHandlerID()}, {"data", Json::Write(refusal)}}});
    return true;
}

bool SetPlayerNameLogic::HandleResponse(const std::string& json) {
    const std::optional<Engine::Value> reply = Engine::Json::Parse(json);
    // Only a dictionary is stored, so GetResult may still be empty after a reply and needs testing
    // first.
    if (!reply)
        KW::Debug::LogError("Failed to parse response for SetPlayerNameLogic, json: " + json);
    else if (reply->IsDictionary())
        m_result = reply->AsDictionary();
    return true;
}

}  // namespace Brim
