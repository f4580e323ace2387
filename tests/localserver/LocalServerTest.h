/*
 * The common base for tests that talk to the local server over HTTP. Prepare builds a signed
 * request from the current player's credentials, Call sends it and unpacks the reply into entries
 * by id, and OwnReply picks the entry named like the request. The test framework makes a new
 * fixture for each test, so each starts with its own server, account and nonce count.
 */
#pragma once

#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "framework/core/encoding/Hmac.h"
#include "localserver/Values.h"
#include "tests/support/engine/Required.h"
#include "tests/support/framework/TestServer.h"

namespace Brim::LocalServer {

/// Speaks the protocol by hand, so that it can also get it wrong.
class LocalServerTest : public testing::Test {
protected:
    static Value Parse(const std::string& json) { return Tests::ParsedJson(json); }
    static Engine::HttpReply Fetch(const Engine::HttpCall& call) { return Engine::HttpExchange::Fetch(call); }

    // The server's URL ends in a slash, so paths are given without a leading one.
    Engine::HttpReply Get(const std::string& path) const { return Fetch({.url = m_server.Url() + path}); }

    Engine::HttpCall Signed(const std::string& path, const std::string& body) const {
        return m_server.Signed(path, body);
    }

    /// A new request, from `m_player` unless the fields say otherwise.
    Engine::HttpCall Prepare(const std::string& id, const Dictionary& fields = {}) {
        const Dictionary body{{"nonce", ++m_nonce},
                              {"session_ts", 1000.0},
                              {"player_id", m_player.At("player_id")},
                              {"authtoken", m_player.At("authtoken")}};
        // Fields come last and replace the defaults, so a test can send another player's
        // credentials or a wrong value. Signing follows, so the signature covers the final body.
        for (const auto& [key, value] : fields) body.Set(key, value);
        return Signed("api/" + id, Engine::Json::Write(body));
    }

    /// The reply's entries by id, in order, with their data parsed.
    Dictionary Call(const std::string& id, const Dictionary& fields = {}) {
        const Engine::HttpReply reply = Fetch(Prepare(id, fields));
        EXPECT_EQ(reply.status, 200) << reply.body;
        const Dictionary entries;
        // An entry's "data" is itself JSON held as text, hence the second parse.
        for (const Value& entry : Parse(reply.body).To<List>())
            entries.Set(entry.AsDictionary().At("ID").AsText(), Parse(entry.AsDictionary().At("data").AsText()));
        return entries;
    }

    Dictionary OwnReply(const std::string& id, const Dictionary& fields = {}) {
        return Call(id, fields).At(id).AsDictionary();
    }

    /// How often a scripted handler has taken effect.
    int Runs(const std::string& id) const { return m_server.Control("document", {{"name", "calls"}}).Get(id).ToInt(); }

    // Must stay above m_player, whose initialiser already calls the server; members are
    // initialised in the order of declaration.
    TestServer m_server;
    Dictionary m_player = m_server.Control("account");
    int m_nonce = 0;
};

// Keeps the dictionary's own order, so the order of a reply's entries can be compared.
inline std::vector<std::string> KeysOf(const Dictionary& dictionary) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : dictionary) keys.push_back(key);
    return keys;
}

}  // namespace Brim::LocalServer
