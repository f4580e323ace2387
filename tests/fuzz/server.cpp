// What reaches the local server from outside, one kind a first byte: a game request signed by a signed-in player
// (its handler's id, a new line and its fields' JSON), a bare HTTP request (method, a blank, the target, a new line and
// the body), or an event on that player's socket. Refusals are answers; only a crash or a broken answer counts.
// Layer: localserver
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/platform/Files.h"
#include "framework/core/encoding/Hmac.h"
#include "localserver/Server.h"
#include "tests/fuzz/support/QuietEngine.h"

namespace {

using namespace Brim::LocalServer;

constexpr const char* kSecret = "fuzz-secret";
constexpr const char* kDevToken = "fuzz-token";

class Socket : public ISocket {
public:
    void Send(std::string) override {}
    void Close() override {}
};

struct Site {
    Engine::TemporaryFolder folder;
    std::unique_ptr<Server> server;
    Dictionary player;
    Socket socket;
    int nonce = 0;
};

Site& TheSite() {
    static Site site;
    return site;
}

/// The answer must come, once, and a success must be JSON.
HttpResponse Ask(const HttpRequest& request) {
    std::optional<HttpResponse> answer;
    TheSite().server->OnRequest(request, [&](HttpResponse response) {
        if (answer) std::abort();
        answer = std::move(response);
    });
    if (!answer) std::abort();
    if (answer->status == OK && answer->contentType == "application/json" && !Engine::Json::Parse(answer->body))
        std::abort();
    return *answer;
}

HttpResponse Call(const std::string& id, const std::string& body) {
    const std::string nonce = std::to_string(++TheSite().nonce);
    HttpRequest request{.method = "POST", .body = body};
    request.SetTarget("/api/" + id);
    request.headers = {
        {"x-kw-developer", kDevToken}, {"x-kw-nonce", nonce}, {"x-kw-sig", KW::hmac::MD5(kSecret, body + nonce)}};
    return Ask(request);
}

/// The fields as the player's, when they are an object.
std::string AsPlayer(std::string_view json) {
    const std::optional<Value> fields = Engine::Json::Parse(json);
    if (!fields || !fields->IsDictionary()) return std::string(json);
    for (const char* key : {"player_id", "authtoken"})
        if (!fields->AsDictionary().Has(key)) fields->AsDictionary().Set(key, TheSite().player.At(key));
    return Engine::Json::Write(*fields);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Fuzz::StartQuietEngine();
    Site& site = TheSite();
    site.server = std::make_unique<Server>(Settings{
        .dataDir = site.folder.Path(), .authority = "127.0.0.1:9", .appSecret = kSecret, .devToken = kDevToken});
    const HttpResponse created = Call("createAccount", R"({"nonce": 1, "session_ts": 1000.0, "device_id": "fuzz"})");
    const Value entries = Engine::Json::Parse(created.body).value_or(Value());
    for (const Value& entry : entries.IsList() ? entries.AsList() : List())
        if (entry.AsDictionary().At("ID").AsText() == "setAuthToken") {
            const Value identity = Engine::Json::Parse(entry.AsDictionary().At("data").AsText()).value_or(Value());
            if (identity.IsDictionary()) site.player = identity.AsDictionary();
        }
    if (!site.player.Has("authtoken")) {
        std::fprintf(stderr, "No account: %s\n", created.body.c_str());
        std::abort();
    }
    HttpRequest opening;
    opening.SetTarget("/socket?player_id=" + site.player.At("player_id").AsText() +
                      "&authtoken=" + site.player.At("authtoken").AsText());
    site.server->OnSocketOpened(site.socket, opening);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view text = Fuzz::Text(data + 1, size - 1);
    const size_t lineEnd = std::min(text.find('\n'), text.size());
    const std::string_view firstLine = text.substr(0, lineEnd);
    const std::string_view rest = text.substr(std::min(lineEnd + 1, text.size()));
    switch (data[0] % 3) {
        case 0: Call(std::string(firstLine), AsPlayer(rest)); break;
        case 1: {
            const size_t blank = std::min(firstLine.find(' '), firstLine.size());
            HttpRequest request{.method = std::string(firstLine.substr(0, blank)), .body = std::string(rest)};
            request.SetTarget(firstLine.substr(std::min(blank + 1, firstLine.size())));
            Ask(request);
            break;
        }
        default: TheSite().server->OnSocketText(TheSite().socket, std::string(text)); break;
    }
    TheSite().server->OnTick();
    return 0;
}
