/*
 * Turns a socket's callbacks into strings on a blocking queue, which the test's thread takes one
 * at a time in the order they happened. The connection starts in the constructor, so the first
 * Next normally gives "opened" or "failed".
 */
#pragma once

#include <stdexcept>
#include <string>

#include "engine/net/BlockingQueue.h"
#include "engine/net/WebSocket.h"

/// A WebSocket whose every happening can be awaited in turn: "opened", a message's text, "closed CODE" or "failed".
class RawSocket {
public:
    explicit RawSocket(const std::string& url)
        : m_socket(url, {.opened = [this] { m_happenings.Add("opened"); },
                         .received = [this](std::string text) { m_happenings.Add(std::move(text)); },
                         .closed = [this](uint16_t code) { m_happenings.Add("closed " + std::to_string(code)); },
                         .failed = [this](const std::string&) { m_happenings.Add("failed"); }}) {
        m_socket.Connect();
    }

    std::string Next() {
        std::optional<std::string> next = m_happenings.Take({});
        if (!next) throw std::runtime_error("The socket's queue was stopped");
        return std::move(*next);
    }
    void Send(std::string text) { m_socket.Send(std::move(text)); }
    void Close() { m_socket.Close(); }

private:
    // Must stay above the socket: members are destroyed in reverse order, so the queue outlives
    // the callbacks that add to it.
    Engine::BlockingQueue<std::string> m_happenings;
    Engine::WebSocket m_socket;
};
