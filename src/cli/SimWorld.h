#pragma once

// The simulated adapter of --sim: the adapter, a servo of the chosen family (or none) and the
// servo's boot loader, as the demo window has them. Their state lasts one run; --sim-save
// writes what the servo and the boot loader hold at the end.

#include "sim/SimBootLoader.h"
#include "sim/SimDevice.h"
#include "sim/SimServo.h"

#include <memory>
#include <string>

namespace servo::cli {

inline constexpr const char* SavedBlockFile = "servo-block.bin";
inline constexpr const char* SavedFlashFile = "boot-flash.bin";

struct SimWorld {
    // choice: a family letter A..E, "none" (an adapter without a servo) or "absent" (no adapter
    // plugged in).
    explicit SimWorld(const std::string& choice);
    SimWorld(const SimWorld&) = delete;
    SimWorld& operator=(const SimWorld&) = delete;

    sim::SimAdapter adapter;
    sim::SimEnumerator enumerator{adapter};
    std::unique_ptr<sim::SimServo> servo;
    sim::SimBootLoader bootLoader;

    // Writes the servo's block (when there is a servo) and the boot loader's flash into the
    // folder, creating it. Empty on success, else the reason.
    std::string Save(const std::string& folder) const;
};

} // namespace servo::cli
