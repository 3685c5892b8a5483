#pragma once

// A disk that runs full: it takes `room` more bytes and then refuses to write, as a full disk
// does (ENOSPC). Until then, and without a limit, it writes through the system's disk.

#include "files/AtomicWrite.h"

#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>

namespace servo::testing {

class LimitedDisk : public files::Disk {
public:
    std::optional<std::size_t> room; // none: no limit of its own

    bool Write(std::FILE* file, std::span<const std::uint8_t> bytes) override {
        if (!room || bytes.size() <= *room) {
            if (room)
                *room -= bytes.size();
            return Disk::Write(file, bytes);
        }
        // What fits still goes out, as on a real disk.
        Disk::Write(file, bytes.first(*room));
        *room = 0;
        errno = ENOSPC;
        return false;
    }
};

} // namespace servo::testing
