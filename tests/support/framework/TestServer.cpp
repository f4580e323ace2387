/*
 * Owns a server process and talks to it over HTTP, both through its test controls and with signed
 * requests like the game's. The data folder and port belong to this object and not to the process,
 * so they carry over when Kill and Restart replace it.
 */
#include "tests/support/framework/TestServer.h"

#include <cstdlib>

#include "engine/core/Json.h"
#include "framework/core/encoding/Hmac.h"
#include "tests/support/engine/Required.h"

TestServer::TestServer() { Restart(); }

Engine::Dictionary TestServer::Control(const std::string& name, const Engine::Dictionary& arguments) const {
    Engine::HttpCall call;
    call.url = m_url + "test/" + name;
    call.method = "POST";
    call.body = Engine::Json::Write(arguments);
    const Engine::HttpReply reply = Engine::HttpExchange::Fetch(call);
    // The message has both the transport's error and the server's answer, as either may explain
    // the failure.
    if (reply.status != 200) throw std::runtime_error("Test control " + name + " failed: " + reply.error + reply.body);
    return Tests::ParsedJson(reply.body).AsDictionary();
}

Engine::HttpCall TestServer::Signed(const std::string& path, const std::string& body) const {
    Engine::HttpCall call{.url = m_url + path, .method = "POST", .body = body};
    call.headers.Set("x-kw-developer", Engine::kLocalDevToken);
    call.headers.Set("x-kw-nonce", "7");
    // The signature covers the body followed by the nonce, so the "7" here must match the header
    // above: for the body {} the signed text is {}7.
    call.headers.Set("x-kw-sig", KW::hmac::MD5(Engine::kLocalAppSecret, body + "7"));
    return call;
}

void TestServer::Kill() {
    if (m_process) m_process->Kill();
    m_process.reset();
}

void TestServer::Restart(bool testControls) {
    // The port is 0 for the first start; from then on it is the one that the first process
    // reported, which keeps the URL the same.
    m_process.emplace(Engine::LocalServerProcess::Options{
        DataDir(), m_port, testControls, testControls ? std::optional(Engine::kTestDrawsSeed) : std::nullopt});
    m_url = m_process->Url();
    m_port = m_process->Port();
}

StorageKeyInEnvironment::StorageKeyInEnvironment() {
    setenv("BRIM_BUCKET_KEY_ID", kKeyId, true);
    setenv("BRIM_BUCKET_SECRET", kSecret, true);
}

StorageKeyInEnvironment::~StorageKeyInEnvironment() {
    unsetenv("BRIM_BUCKET_KEY_ID");
    unsetenv("BRIM_BUCKET_SECRET");
}
