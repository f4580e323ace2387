/*
 * Carries text messages between peers on this machine over ENet. Host owns the ENet host and maps
 * peer ids to ENet peers; each peer's data field holds its id, which leads from an event back to
 * the map. Listen and Connect build a Host and hand it to a LiveLink. Poll then services it, turns
 * ENet's events into its own and drops peers as they leave. No lock guards any of this, so the
 * calls on one link must stay on one thread.
 */
#include "engine/net/LiveLink.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Engine {
namespace {

constexpr enet_uint8 kReliableChannel = 0;
constexpr enet_uint8 kUnreliableChannel = 1;
constexpr size_t kChannels = 2;
/// Sent with a disconnection that was asked for, so that the other side can tell it from a time-out.
constexpr enet_uint32 kFarewell = 1;
constexpr enet_uint32 kDefaultTimeoutMs = 10000;

void InitialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        // A throw leaves the flag unset, so the next link tries again.
        if (enet_initialize() != 0) throw std::runtime_error("The network library would not start");
        std::atexit(enet_deinitialize);
    });
}

ENetAddress Loopback(int port) {
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = static_cast<enet_uint16>(port);
    return address;
}

bool IsLoopback(const std::string& host) { return host == "127.0.0.1" || host == "localhost"; }

}  // namespace

struct LiveLink::Host {
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, ENetPeer*> peers;
    PeerId nextPeer = kServerPeer;

    ~Host() {
        // Null when enet_host_create failed and the caller threw.
        if (!host) return;
        // Sent once, with no wait for an answer; if it is lost, the other side sees a time-out.
        for (auto& [id, peer] : peers) enet_peer_disconnect_now(peer, kFarewell);
        enet_host_flush(host);
        enet_host_destroy(host);
    }

    PeerId Adopt(ENetPeer* peer) {
        // Ids start at 1, so the peer that Connect adopts is kServerPeer, and a null data field,
        // read as 0, means no id yet.
        const PeerId id = nextPeer++;
        peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        peers[id] = peer;
        // With minimum and maximum equal, elapsed time alone decides. The limit of 0 selects
        // ENet's default.
        enet_peer_timeout(peer, 0, kDefaultTimeoutMs, kDefaultTimeoutMs);
        return id;
    }
    static PeerId IdOf(const ENetPeer* peer) { return static_cast<PeerId>(reinterpret_cast<uintptr_t>(peer->data)); }
    ENetPeer* Find(PeerId id) const {
        const auto found = peers.find(id);
        return found == peers.end() ? nullptr : found->second;
    }
};

LiveLink::LiveLink(std::unique_ptr<Host> host) : m_host(std::move(host)) {}

LiveLink::~LiveLink() = default;

std::unique_ptr<LiveLink> LiveLink::Listen(int port, int maxPeers) {
    InitialiseOnce();
    auto host = std::make_unique<Host>();
    const ENetAddress address = Loopback(port);
    host->host = enet_host_create(&address, static_cast<size_t>(maxPeers), kChannels, 0, 0);
    if (!host->host) throw std::runtime_error("The live session port " + std::to_string(port) + " is taken");
    // The constructor is private, out of reach of make_unique.
    return std::unique_ptr<LiveLink>(new LiveLink(std::move(host)));
}

std::unique_ptr<LiveLink> LiveLink::Connect(const std::string& host, int port) {
    if (!IsLoopback(host)) throw std::invalid_argument("Live sessions are served on this machine only");
    InitialiseOnce();
    auto link = std::make_unique<Host>();
    link->host = enet_host_create(nullptr, 1, kChannels, 0, 0);
    if (!link->host) throw std::runtime_error("No socket for a live session");
    const ENetAddress address = Loopback(port);
    ENetPeer* peer = enet_host_connect(link->host, &address, kChannels, 0);
    if (!peer) throw std::runtime_error("No peer for a live session");
    // Adopted before the link is up, so that a server that never answers is given up and reported
    // too.
    link->Adopt(peer);
    return std::unique_ptr<LiveLink>(new LiveLink(std::move(link)));
}

int LiveLink::Port() const { return m_host->host->address.port; }

std::vector<LiveLink::Event> LiveLink::Poll(int waitMs) {
    std::vector<Event> events;
    ENetEvent event;
    // Only the first round waits; the later ones drain what is there. A negative wait would turn
    // into a huge unsigned one.
    for (auto wait = static_cast<enet_uint32>(std::max(waitMs, 0)); enet_host_service(m_host->host, &event, wait) > 0;
         wait = 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const PeerId known = Host::IdOf(event.peer);
                // The peer that Connect made has its id already; one that arrives at a listener
                // gets it here.
                const PeerId id = known && m_host->Find(known) == event.peer ? known : m_host->Adopt(event.peer);
                events.push_back({eEvent::Connected, id, {}});
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const PeerId id = Host::IdOf(event.peer);
                m_host->peers.erase(id);
                // ENet reuses its peer slots, and the next peer in this one must not inherit the
                // id.
                event.peer->data = nullptr;
                // A time-out found by ENet carries 0, not the farewell.
                events.push_back({event.data == kFarewell ? eEvent::Disconnected : eEvent::TimedOut, id, {}});
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE:
                events.push_back(
                    {eEvent::Message, Host::IdOf(event.peer),
                     std::string(reinterpret_cast<const char*>(event.packet->data), event.packet->dataLength),
                     event.channelID == kReliableChannel});
                // A received packet belongs to the caller, and its bytes have been copied by now.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
    // Comes after the loop, so that answers just read still count.
    GiveUpSilentPeers(events);
    enet_host_flush(m_host->host);
    return events;
}

void LiveLink::GiveUpSilentPeers(std::vector<Event>& events) {
    // The library judges a silent peer only as it sends to it again, and its waits between sends double, so a peer
    // would be given up as much as twice its time-out late. Its time counts from the oldest send that went unanswered.
    ENetHost* host = m_host->host;
    for (auto entry = m_host->peers.begin(); entry != m_host->peers.end();) {
        ENetPeer* peer = entry->second;
        // earliestTimeout is 0 while no reliable send awaits its answer. With a time-out of 10000,
        // a send unanswered since 5000 is given up at 15000. ENet already holds a disconnect event
        // for a zombie, which would be reported twice.
        const bool gone = peer->state != ENET_PEER_STATE_DISCONNECTED && peer->state != ENET_PEER_STATE_ZOMBIE &&
                          peer->earliestTimeout != 0 &&
                          ENET_TIME_DIFFERENCE(host->serviceTime, peer->earliestTimeout) >= peer->timeoutMaximum;
        if (!gone) {
            ++entry;
            continue;
        }
        events.push_back({eEvent::TimedOut, entry->first, {}});
        peer->data = nullptr;
        // A reset raises no event and tells the other side nothing, so the event pushed above is
        // the only report.
        enet_peer_reset(peer);
        entry = m_host->peers.erase(entry);
    }
}

void LiveLink::Flush() { enet_host_flush(m_host->host); }

void LiveLink::Send(PeerId peer, std::string_view text, bool reliable) {
    ENetPeer* target = m_host->Find(peer);
    // Disconnect changes the state, so a message sent after it is dropped, as is one sent before
    // the link is up.
    if (!target || target->state != ENET_PEER_STATE_CONNECTED) return;
    ENetPacket* packet = enet_packet_create(text.data(), text.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    // ENet takes the packet over only when the send succeeds.
    if (enet_peer_send(target, reliable ? kReliableChannel : kUnreliableChannel, packet) != 0)
        enet_packet_destroy(packet);
}

void LiveLink::Disconnect(PeerId peer) {
    if (ENetPeer* target = m_host->Find(peer)) {
        // The peer stays in the map until Poll sees the link end.
        enet_peer_disconnect_later(target, kFarewell);
        enet_host_flush(m_host->host);
    }
}

void LiveLink::SetTimeout(PeerId peer, double seconds) {
    if (ENetPeer* target = m_host->Find(peer)) {
        // At least 100 ms, as ENet would read 0 as its own default: 0 seconds gives 100 and 2.5
        // gives 2500.
        const auto ms = static_cast<enet_uint32>(std::max(seconds, 0.1) * 1000);
        enet_peer_timeout(target, 0, ms, ms);
    }
}

float LiveLink::RoundTripMs(PeerId peer) const {
    const ENetPeer* target = m_host->Find(peer);
    return target ? static_cast<float>(target->roundTripTime) : 0;
}

bool LiveLink::IsConnected(PeerId peer) const {
    const ENetPeer* target = m_host->Find(peer);
    return target && target->state == ENET_PEER_STATE_CONNECTED;
}

}  // namespace Engine
