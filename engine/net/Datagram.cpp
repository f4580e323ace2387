/*
 * Makes one UDP request and waits for one reply. Connect resolves the host and opens a socket tied
 * to its address; ExchangeDatagram sends on it, waits with poll and reads once.
 */
#include "engine/net/Datagram.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/net/FileDescriptor.h"

namespace Engine {
namespace {

constexpr size_t kLargestDatagram = 65535;

[[noreturn]] void ThrowSocketError(const char* what) { throw std::system_error(errno, std::generic_category(), what); }

FileDescriptor Connect(const std::string& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* first = nullptr;
    // getaddrinfo returns its own error codes, so gai_strerror words them instead of errno.
    if (int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &first))
        throw std::runtime_error("Cannot resolve " + host + ": " + gai_strerror(error));
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(first, &freeaddrinfo);

    for (const addrinfo* address = first; address; address = address->ai_next) {
        FileDescriptor peer(socket(address->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        // Connecting a UDP socket sends nothing; it fixes the peer, so recv takes datagrams from
        // that address only.
        if (peer && connect(peer.Get(), address->ai_addr, address->ai_addrlen) == 0) return peer;
    }
    ThrowSocketError("Cannot open a datagram socket");
}

}  // namespace

std::optional<std::string> ExchangeDatagram(const std::string& host, int port, std::string_view request,
                                            std::chrono::milliseconds timeLimit) {
    const FileDescriptor peer = Connect(host, port);
    if (send(peer.Get(), request.data(), request.size(), 0) < 0) ThrowSocketError("Cannot send a datagram");

    pollfd readable{peer.Get(), POLLIN, 0};
    if (poll(&readable, 1, static_cast<int>(timeLimit.count())) <= 0) return std::nullopt;

    std::string reply(kLargestDatagram, '\0');
    // Must not block: poll can report a datagram that the kernel then discards.
    const ssize_t size = recv(peer.Get(), reply.data(), reply.size(), MSG_DONTWAIT);
    if (size < 0) ThrowSocketError("Cannot receive a datagram");
    // An empty datagram is a reply too, and gives an empty string rather than nothing.
    reply.resize(static_cast<size_t>(size));
    return reply;
}

}  // namespace Engine
