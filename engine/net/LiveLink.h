#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// One end of the links of a live session: text messages, reliable and ordered or unreliable, over UDP on the
/// loopback address. A host either listens for many peers or connects to one. Nothing here blocks, and nothing runs
/// on another thread: `Poll` moves everything along.
class LiveLink {
public:
    using PeerId = std::uint32_t;

    enum class eEvent { Connected, Disconnected, TimedOut, Message };
    struct Event {
        eEvent type = eEvent::Message;
        PeerId peer = 0;
        std::string text;      ///< For a message.
        bool reliable = true;  ///< For a message: whether it came on the reliable channel.
    };

    /// Listens on 127.0.0.1 at the port; 0 picks a free one. Throws when the port is taken.
    static std::unique_ptr<LiveLink> Listen(int port, int maxPeers);
    /// Starts to connect; `Connected` or `TimedOut` follows. Refuses any host but the loopback address.
    static std::unique_ptr<LiveLink> Connect(const std::string& host, int port);

    ~LiveLink();
    LiveLink(const LiveLink&) = delete;
    LiveLink& operator=(const LiveLink&) = delete;

    int Port() const;
    /// Everything that has arrived or happened since the last call, in order. `waitMs` waits that long at most for
    /// something to happen, for a caller with nothing else to do.
    std::vector<Event> Poll(int waitMs = 0);
    /// Sends what is queued now, rather than at the next `Poll`.
    void Flush();
    /// Does nothing for a peer that has gone.
    void Send(PeerId peer, std::string_view text, bool reliable);
    /// Ends the link once what was sent has gone; the peer sees `Disconnected`, never `TimedOut`.
    void Disconnect(PeerId peer);
    /// Seconds without an answer after which a peer is given up: `TimedOut`.
    void SetTimeout(PeerId peer, double seconds);
    /// The smoothed round trip to the peer, in milliseconds; 0 for a peer that has gone.
    float RoundTripMs(PeerId peer) const;
    bool IsConnected(PeerId peer) const;
    /// The peer that `Connect` made.
    PeerId Server() const { return kServerPeer; }

private:
    static constexpr PeerId kServerPeer = 1;
    struct Host;
    explicit LiveLink(std::unique_ptr<Host> host);
    /// Reports as `TimedOut`, and drops, each peer that has not answered for its time-out.
    void GiveUpSilentPeers(std::vector<Event>& events);
    std::unique_ptr<Host> m_host;
};

}  // namespace Engine
