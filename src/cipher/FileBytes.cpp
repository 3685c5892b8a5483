#include "cipher/FileBytes.h"

#include <array>

namespace servo::cipher {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::array<char, 4096> chunk;
    while (in) {
        in.read(chunk.data(), chunk.size());
        const auto* first = reinterpret_cast<const std::uint8_t*>(chunk.data());
        bytes.insert(bytes.end(), first, first + in.gcount());
    }
    if (in.bad() || !in.eof()) {
        return std::nullopt;
    }
    return bytes;
}

bool WriteAndClose(std::ofstream& out, std::span<const std::uint8_t> bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

} // namespace servo::cipher
