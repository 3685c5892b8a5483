#pragma once

// The working state of the whole run: one instance, owned by the main window and handed by
// reference to the subsystem code.

#include "link/LinkState.h"

#include <array>
#include <cstdint>

namespace servo::app {

inline constexpr std::size_t ParamBlockBytes = 95;

struct WindowState {
    link::LinkState link;
    // The block image that Write, Open and the service dump import fill and Save stores.
    std::array<std::uint8_t, ParamBlockBytes> ParamBlock{};
};

} // namespace servo::app
