#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/FileDescriptor.h"
#include "engine/net/HttpExchange.h"

namespace Tests {

/// A socket bound to a free port of the loopback interface.
struct LoopbackSocket {
    /// `type` is SOCK_STREAM or SOCK_DGRAM.
    explicit LoopbackSocket(int type);

    Engine::FileDescriptor socket;
    int port = 0;
};

/// Plays an outside HTTP service on loopback: gives prepared answers in order (then 404), and keeps what it was sent.
class CannedHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        Engine::HttpHeaders headers;
        std::string body;

        std::vector<std::string> HeaderNames() const;
    };

    CannedHttpServer();
    ~CannedHttpServer();

    /// Ends with "/".
    std::string Url() const;
    /// A URL at which connections are refused.
    static std::string DeadUrl();

    /// `headers` are whole lines without their ends, such as "Content-Encoding: gzip".
    void Answer(int status, const std::string& body = "", const std::vector<std::string>& headers = {});
    void AnswerWithBytes(std::string bytes);
    /// The next request is read and then left waiting.
    void NeverAnswer();

    std::vector<Request> Requests() const;

private:
    void Serve();
    std::optional<std::string> TakeAnswer(Request request);

    LoopbackSocket m_listener;
    mutable std::mutex m_mutex;
    std::deque<std::optional<std::string>> m_answers;
    std::vector<Request> m_requests;
    std::jthread m_thread;
};

}  // namespace Tests
