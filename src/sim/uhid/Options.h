#pragma once

// The command line of servo-uhid-adapter (see main.cpp for its use).

#include "link/Protocol.h"
#include "link/ServoFamily.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace servo::sim::uhid {

struct AdapterOptions {
    std::optional<ServoFamily> family = ServoFamily::FamilyA; // nullopt: no servo
    std::optional<std::string> name;                          // nullopt: the simulated adapter's
    std::uint16_t vendorId = link::AdapterVendorId;
    std::uint16_t productId = link::AdapterProductId;
    int mode = 1; // the adapter's mode byte at power-up
    std::string control;
    bool startUnplugged = false;
    int lateMs = 1100;
    bool verbose = false;
    std::string saveFlash;
    std::string saveBlock;
    std::string uhidPath = "/dev/uhid";
};

// Fills `options` from the arguments (without the program name). Empty on success, else why the
// arguments cannot be used.
std::string ParseAdapterOptions(const std::vector<std::string>& arguments, AdapterOptions& options);

} // namespace servo::sim::uhid
