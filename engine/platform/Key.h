#pragma once

#include "engine/core/Enum.h"

namespace Engine {

/// Escape stands for a phone's Back button.
ENGINE_ENUM(eKey, None, Escape, Return, Tab, Space, Backspace, Delete, Home, End, Left, Right, Up, Down, Shift, Control,
            BackQuote, A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z);

}  // namespace Engine
