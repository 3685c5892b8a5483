#pragma once

// Helpers shared by the cipher tests: hex literals, a platform that records message boxes,
// and a fixture with a private temporary directory.

#include "cipher/Xaes.h"
#include "platform/Platform.h"
#include "support/TempDir.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace servo::cipher::test {

using ByteVector = std::vector<std::uint8_t>;

// "00 1a FF" style text to bytes; spaces are ignored. Independent of TXAes::StrToHex.
inline ByteVector FromHex(std::string_view text) {
    ByteVector bytes;
    int pending = -1;
    for (const char c : text) {
        if (c == ' ') {
            continue;
        }
        const int digit = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        if (pending < 0) {
            pending = digit;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(pending * 16 + digit));
            pending = -1;
        }
    }
    return bytes;
}

inline std::span<const std::uint8_t, AesBlockSize> AsBlock(const ByteVector& bytes) {
    return std::span<const std::uint8_t, AesBlockSize>(bytes.data(), AesBlockSize);
}

// A platform whose only live service is the message box, which it records.
class RecordingPlatform : public Platform {
public:
    struct Message {
        std::string text;
        std::string caption;
    };

    void MessageBox(std::string_view text, std::string_view caption) override {
        messages.push_back({std::string(text), std::string(caption)});
    }

    void SleepMs(int) override {}
    DateTime Now() override { return {}; }
    bool ShiftHeld() override { return false; }
    std::optional<std::string> OpenFileDialog(int) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(int) override { return std::nullopt; }
    bool AskYesNo(std::string_view, std::string_view) override { return false; }
    void ShowError(std::string_view) override {}
    std::uint32_t Random() override { return 0; }
    void Debug(std::string_view) override {}
    std::string TempDir() override { return {}; }

    std::vector<Message> messages;
};

// Gives each test a fresh directory under the system's temporary directory and removes it
// afterwards.
class TempDirTest : public ::testing::Test {
protected:
    void SetUp() override { dir_ = servo::testing::NewTempFolder("servo_cipher_"); }

    // Also what a test left read-only goes, which Windows would otherwise keep.
    void TearDown() override {
        EXPECT_TRUE(servo::testing::RemoveFolder(dir_)) << "the test's folder stays behind: " << dir_;
    }

    std::filesystem::path Path(std::string_view name) const { return dir_ / name; }

    static void WriteFile(const std::filesystem::path& path, const ByteVector& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }

    static ByteVector ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path dir_;
};

} // namespace servo::cipher::test
