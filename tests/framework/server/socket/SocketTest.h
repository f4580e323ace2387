#pragma once

#include <thread>

#include "engine/scene/Frame.h"
#include "framework/server/socket/ClientSocketController.h"
#include "tests/support/framework/ConnectedTest.h"

namespace Tests {

/// A connected test in which time also stands still while a socket is being opened.
class SocketTest : public ConnectedTest {
protected:
    using eSocket = KW::Server::ClientSocketController::eState;

    static Engine::Handle<KW::Server::ClientSocketController> Socket() {
        return KW::Server::ClientSocketController::Instance();
    }

    /// Runs frames that take no time until the other end has done its part.
    [[nodiscard]] static bool Await(Engine::FunctionRef<bool()> condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Engine::Frame::Run(0);
            std::this_thread::yield();
        }
        return true;
    }

    void StepFrame() override {
        ConnectedTest::StepFrame();
        if (Socket()) EXPECT_TRUE(Await([] { return Socket()->State() != eSocket::CONNECTING; }));
    }

    /// Has the server send a text to every open socket.
    void SendRaw(const std::string& text) { m_server.Control("sockets", {{"send", text}}); }
};

}  // namespace Tests
