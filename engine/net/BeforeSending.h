#pragma once

#include <functional>

namespace Engine {

/// Runs on the main thread just before an HTTP exchange starts, and before a WebSocket connects or passes on a text, so
/// that a program that drives the game can bring the other end up to date first, as the driver of a virtual clock does
/// with a test server's clock. What the hook sends itself does not run it again. There is none until one is set, and
/// the process-wide reset drops it.
void SetBeforeSending(std::function<void()> hook);

/// For the classes that send. Called on any other thread than the main one, it runs nothing.
void RunBeforeSending();

}  // namespace Engine
