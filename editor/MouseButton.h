#pragma once

#include <cstdint>

// The mouse button of a press or release forwarded by the window.
enum class MouseButton : uint8_t { Left, Right, Middle };
