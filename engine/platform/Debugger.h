#pragma once

/// A native debugger watching this process.
namespace Engine::Debugger {

/// Whether a debugger is tracing the process now.
bool IsAttached();
/// Stops in the debugger, when one is attached, and returns whether it did. Without one a trap would end the program,
/// so nothing happens.
bool Break();

}  // namespace Engine::Debugger
