// The key length and its message for a wrong value.

#include "CipherTestSupport.h"

namespace servo::cipher::test {
namespace {

TEST(KeyLen, SixteenAfterConstructionWithoutAMessage) {
    RecordingPlatform platform;
    const TXAes aes{platform};
    EXPECT_EQ(aes.KeyLen(), 16);
    EXPECT_TRUE(platform.messages.empty());
}

TEST(KeyLen, AesLengthsAreTakenOthersShowTheMessageAndKeepTheOldLength) {
    const struct {
        int length;
        bool valid;
    } cases[] = {{16, true},   {24, true},  {32, true},  {20, false}, {0, false},
                 {-16, false}, {15, false}, {33, false}, {64, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        RecordingPlatform platform;
        TXAes aes{platform};
        // Start from a length other than the initial one, so "kept" is visible.
        aes.SetKeyLen(c.length == 24 ? 32 : 24);
        const int before = aes.KeyLen();

        aes.SetKeyLen(c.length);
        if (c.valid) {
            EXPECT_EQ(aes.KeyLen(), c.length);
            EXPECT_TRUE(platform.messages.empty());
        } else {
            EXPECT_EQ(aes.KeyLen(), before);
            ASSERT_EQ(platform.messages.size(), 1u);
            EXPECT_EQ(platform.messages[0].text, "密钥长度只能为16，24，32");
            EXPECT_EQ(platform.messages[0].caption, "Error");
        }
    }
}

} // namespace
} // namespace servo::cipher::test
