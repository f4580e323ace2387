#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Engine {

/// One WebSocket connection for text messages, to a "ws" or "wss" address, run by a thread of its own. No call waits on
/// the network. It connects once; make another to connect again.
class WebSocket {
public:
    static constexpr uint16_t kNormalClosure = 1000;

    /// Called on the connection's thread, and never after the destructor has returned; what the destructor drops is not
    /// reported. An attempt that fails reports `failed` alone; a connection that opened always ends with `closed`,
    /// after `failed` if it broke.
    struct Listener {
        std::function<void()> opened;
        std::function<void(std::string text)> received;
        std::function<void(uint16_t code)> closed;  ///< The peer's code, or a normal closure when it gave none.
        std::function<void(std::string error)> failed;
    };

    WebSocket(std::string url, Listener listener);
    /// Drops the connection without a closing handshake.
    ~WebSocket();

    /// A malformed address is reported as a failed attempt.
    void Connect();
    /// The text is dropped unless the connection is open.
    void Send(std::string text);
    /// Closes once everything sent so far has gone out. An attempt still under way is given up, and reports `closed`.
    void Close();

private:
    class Connection;
    std::unique_ptr<Connection> m_connection;
};

}  // namespace Engine
