#include "files/AtomicWrite.h"

#include "support/TempDir.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace servo::testing {
namespace {

namespace fs = std::filesystem;

// The temporary file of a save is made with CreateNewFile; a name that is taken must never be
// opened, or a save could write into a file that is not its own.
TEST(CreateNewFileTest, OpensOnlyWhereNothingIsYet) {
    TempDir dir;
    const std::vector<std::uint8_t> there = {1, 2, 3};
    const fs::path file = PathOfUtf8(dir.Write("there", there));
    fs::create_directory(dir.Path() / "folder");

    for (const fs::path& taken : {file, dir.Path() / "folder"}) {
        errno = 0;
        std::FILE* opened = files::CreateNewFile(taken);
        const int error = errno;
        if (opened)
            std::fclose(opened);
        EXPECT_EQ(opened, nullptr) << taken;
        EXPECT_EQ(error, EEXIST) << taken;
    }
    EXPECT_EQ(TempDir::Read(Utf8(file)), there) << "the file there is as it was";
    EXPECT_TRUE(fs::is_directory(dir.Path() / "folder"));

    std::FILE* created = files::CreateNewFile(dir.Path() / "new");
    ASSERT_NE(created, nullptr);
    const std::uint8_t bytes[] = {0x0A, 0x0D, 0x1A, 0x00}; // written as they are: no text mode
    EXPECT_EQ(std::fwrite(bytes, 1, sizeof bytes, created), sizeof bytes);
    EXPECT_EQ(std::fclose(created), 0);
    EXPECT_EQ(TempDir::Read(dir.File("new")), std::vector<std::uint8_t>(std::begin(bytes), std::end(bytes)));
}

} // namespace
} // namespace servo::testing
