#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Json.h"
#include "engine/net/HttpExchange.h"
#include "engine/platform/LocalServerProcess.h"

namespace Brim {

/// Works one of the local server's test controls, and returns its answer; throws when the server refuses it.
inline Engine::Dictionary Control(const Engine::LocalServerProcess& server, const std::string& name,
                                  const Engine::Dictionary& fields = {}) {
    const Engine::HttpReply reply = Engine::HttpExchange::Fetch(
        {.url = server.Url() + "test/" + name, .method = "POST", .body = Engine::Json::Write(fields)});
    const std::optional<Engine::Value> answer = Engine::Json::Parse(reply.body);
    if (reply.status != 200 || !answer || !answer->IsDictionary())
        throw std::runtime_error("the server refused the control " + name);
    return answer->AsDictionary();
}

}  // namespace Brim
