// Files that are not what they seem, chosen in the open or save dialog: a folder, a FIFO, a
// file larger than any valid one, a file the user may not read, a folder the user may not
// write, a full disk. Each ends with a clear message, never waits for good, and never destroys
// an existing file, for Open, Save, the service dump import and the firmware file. FIFOs,
// permissions that keep the owner out and file size limits are POSIX: elsewhere (Windows) those
// cases are skipped.

#include "files/ServiceDump.h"
#include "firmware/FirmwareFile.h"
#include "reliability/FaultBench.h"
#include "support/ServiceDumps.h"

#include <csignal>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace servo::testing {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

enum class Kind { Folder, Fifo, Huge, Unreadable };

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Folder:
        return "Folder";
    case Kind::Fifo:
        return "Fifo";
    case Kind::Huge:
        return "Huge";
    case Kind::Unreadable:
        return "Unreadable";
    }
    return "?";
}

#ifdef _WIN32
constexpr bool HasPosixFiles = false;
#else
constexpr bool HasPosixFiles = true;
#endif
constexpr const char* NoFifos = "this system has no FIFOs";
constexpr const char* NoOwnerExclusion = "this system's permissions do not keep a file's owner out";
constexpr const char* NoFileSizeLimit = "this system has no file size limit for a process";

bool RunningAsRoot() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

bool MakeFifo(const std::string& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    return ::mkfifo(path.c_str(), 0600) == 0;
#endif
}

// Opens the FIFO for writing and closes it, which releases a reader that waits on it.
void ReleaseFifo(const std::string& fifo) {
#ifdef _WIN32
    (void)fifo;
#else
    const int writer = ::open(fifo.c_str(), O_WRONLY);
    if (writer >= 0)
        ::close(writer);
#endif
}

// Runs the operation on a thread of its own. Should it still run after the time limit (it
// waits on the FIFO at `fifo`), the FIFO is opened for writing, which releases it, and the
// result is false. A hang guard, not a speed goal: the operations return at once.
bool ReturnsWithoutWaiting(const std::function<void()>& operation, const std::string& fifo) {
    std::future<void> done = std::async(std::launch::async, operation);
    if (done.wait_for(std::chrono::seconds(30)) == std::future_status::ready)
        return true;
    ReleaseFifo(fifo);
    done.wait();
    return false;
}

// Makes the bad file at `path`. Regular files get `content`; a huge one is sparse.
void MakeBadFile(Kind kind, const std::string& path, std::uintmax_t hugeSize,
                 const std::vector<std::uint8_t>& content) {
    switch (kind) {
    case Kind::Folder:
        fs::create_directory(path);
        break;
    case Kind::Fifo:
        ASSERT_TRUE(MakeFifo(path));
        break;
    case Kind::Huge:
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        fs::resize_file(path, hugeSize);
        break;
    case Kind::Unreadable:
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(content.data()),
                   static_cast<std::streamsize>(content.size()));
        fs::permissions(path, fs::perms::none);
        break;
    }
}

// The file as it stands, to tell that nothing destroyed or changed it.
std::string Fingerprint(const std::string& path) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    std::string print = std::to_string(static_cast<int>(status.type())) + ":";
    if (fs::is_regular_file(status)) {
        print += std::to_string(fs::file_size(path)) + ":" +
                 std::to_string(static_cast<int>(status.permissions()));
        if (fs::file_size(path) < 4096) {
            const std::vector<std::uint8_t> bytes = TempDir::Read(path); // empty when unreadable
            print += ":" + std::string(bytes.begin(), bytes.end());
        }
    }
    return print;
}

// --- Reading: Open, the service dump import, the firmware file --------------------------------

struct Reader {
    const char* name;
    std::uintmax_t hugeSize;             // larger than any valid file of its kind
    std::function<void(Bench&)> prepare; // before the file is chosen
    std::function<void(Bench&)> run;     // the command that reads the chosen file
};

struct ReadCase {
    const Reader* reader;
    Kind kind;
    std::vector<std::string> log; // the lines the command adds
    std::string error;            // in the error display; empty: none
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.reader->name << KindName(c.kind);
}

const std::string HighLevel = "High Level Write Mode!";

const Reader Open{"Open", 1ull << 30, [](Bench& b) { b.State().CurrentFamily = ServoFamily::FamilyA; },
                  [](Bench& b) { b.Open(); }};
const Reader Dump{"ServiceDump", files::ServiceDumpMaxFileSize + 1,
                  [](Bench& b) {
                      b.PlugAdapter();
                      b.Identify();
                      b.Platform().shift = true;
                  },
                  [](Bench& b) { b.Write(); }};
const Reader Firmware{"Firmware", firmware::MaxFirmwareFileSize + 1,
                      [](Bench& b) {
                          b.PlugAdapter();
                          b.Identify();
                      },
                      [](Bench& b) { b.Update(); }};

class ReadBadFileTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadBadFileTest, ClearMessageNoWaitAndTheFileStays) {
    const ReadCase& c = GetParam();
    if (!HasPosixFiles && c.kind == Kind::Fifo)
        GTEST_SKIP() << NoFifos;
    if (!HasPosixFiles && c.kind == Kind::Unreadable)
        GTEST_SKIP() << NoOwnerExclusion;
    if (c.kind == Kind::Unreadable && RunningAsRoot())
        GTEST_SKIP() << "running as root, which reads every file";

    std::unique_ptr<Bench> bench = MakeBench(BenchKind::Link, ServoFamily::FamilyA);
    c.reader->prepare(*bench);
    const std::string path = bench->dir.File("chosen");
    MakeBadFile(c.kind, path, c.reader->hugeSize, std::vector<std::uint8_t>(95, 0x41));
    const std::string file = Fingerprint(path);
    const std::vector<std::string> logBefore = bench->Log();
    const std::vector<std::uint8_t> memory = bench->Memory();
    const auto block = bench->ParamBlock();
    const std::vector<std::uint8_t> paramBlock(block.begin(), block.end());

    bench->Platform().openAnswers.push_back(path);
    EXPECT_TRUE(ReturnsWithoutWaiting([&] { c.reader->run(*bench); }, path));

    std::vector<std::string> log = logBefore;
    log.insert(log.end(), c.log.begin(), c.log.end());
    EXPECT_EQ(bench->Log(), log);
    if (c.error.empty()) {
        EXPECT_TRUE(bench->Platform().errors.empty());
    } else {
        ASSERT_EQ(bench->Platform().errors.size(), 1u);
        EXPECT_THAT(bench->Platform().errors[0], HasSubstr(c.error));
    }
    EXPECT_TRUE(bench->Memory() == memory) << "nothing reached the servo";
    EXPECT_TRUE(std::equal(paramBlock.begin(), paramBlock.end(), bench->ParamBlock().begin()));
    EXPECT_EQ(Fingerprint(path), file) << "the chosen file is as it was";
}

const std::string Incorrect = "Incorrect config file,please check it.";
const std::string NotOpened = "Firmware file cannot be opened.";

INSTANTIATE_TEST_SUITE_P(
    Files, ReadBadFileTest,
    ::testing::Values(ReadCase{&Open, Kind::Folder, {}, "It is a folder"},
                      ReadCase{&Open, Kind::Fifo, {}, "It is not a regular file"},
                      ReadCase{&Open, Kind::Huge, {Incorrect}, ""},
                      ReadCase{&Open, Kind::Unreadable, {}, "Permission denied"},
                      ReadCase{&Dump, Kind::Folder, {HighLevel}, "It is a folder"},
                      ReadCase{&Dump, Kind::Fifo, {HighLevel}, "It is not a regular file"},
                      // Too large for a dump: refused without a word of the import's own.
                      ReadCase{&Dump, Kind::Huge, {HighLevel, "Error 506:Can't write parameter!"}, ""},
                      ReadCase{&Dump, Kind::Unreadable, {HighLevel}, "Permission denied"},
                      ReadCase{&Firmware, Kind::Folder, {NotOpened}, ""},
                      ReadCase{&Firmware, Kind::Fifo, {NotOpened}, ""},
                      ReadCase{&Firmware, Kind::Huge, {"Firmware file is too large (over 16 MiB)."}, ""},
                      ReadCase{&Firmware, Kind::Unreadable, {NotOpened}, ""}),
    [](const auto& info) { return std::string(info.param.reader->name) + KindName(info.param.kind); });

// --- Saving: a folder, a FIFO, a folder the user may not write, a full disk ------------------

// Full: the process's file size limit; NoSpaceLeft: a disk that runs full.
enum class Target { Folder, Fifo, ReadOnlyFolder, Full, NoSpaceLeft };

struct SaveCase {
    const char* name;
    Target target;
    std::string error;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveBadTargetTest : public ::testing::TestWithParam<SaveCase> {};

#ifndef _WIN32
// Writes beyond `bytes` fail for this process while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*handler_)(int) = nullptr;
};
#endif

TEST_P(SaveBadTargetTest, ClearMessageAndTheExistingFileStays) {
    const SaveCase& c = GetParam();
    if (!HasPosixFiles && c.target == Target::Fifo)
        GTEST_SKIP() << NoFifos;
    if (!HasPosixFiles && c.target == Target::ReadOnlyFolder)
        GTEST_SKIP() << NoOwnerExclusion;
    if (!HasPosixFiles && c.target == Target::Full)
        GTEST_SKIP() << NoFileSizeLimit;
    if (c.target == Target::ReadOnlyFolder && RunningAsRoot())
        GTEST_SKIP() << "running as root, which writes into every folder";

    std::unique_ptr<Bench> bench = MakeBench(BenchKind::Link, ServoFamily::FamilyA);
    bench->State().CurrentFamily = ServoFamily::FamilyA;
    const std::string folder = bench->dir.File("target");
    fs::create_directory(folder);
    std::string path = folder + "/old.svo";
    switch (c.target) {
    case Target::Folder:
        fs::create_directory(path);
        break;
    case Target::Fifo:
        ASSERT_TRUE(MakeFifo(path));
        break;
    case Target::ReadOnlyFolder:
    case Target::Full:
    case Target::NoSpaceLeft:
        bench->dir.Write("target/old.svo", std::vector<std::uint8_t>(30, 0x33));
        break;
    }
    const std::string before = Fingerprint(path);
    if (c.target == Target::ReadOnlyFolder)
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);

    bench->Platform().saveAnswers.push_back(path);
    {
#ifndef _WIN32
        std::optional<FileSizeLimit> full;
        if (c.target == Target::Full)
            full.emplace(50);
#endif
        if (c.target == Target::NoSpaceLeft)
            bench->disk.room = 50;
        EXPECT_TRUE(ReturnsWithoutWaiting([&] { bench->Save(); }, path));
        bench->disk.room.reset();
    }
    fs::permissions(folder, fs::perms::owner_all);

    ASSERT_EQ(bench->Platform().errors.size(), 1u);
    EXPECT_THAT(bench->Platform().errors[0], HasSubstr("Cannot create file"));
    EXPECT_THAT(bench->Platform().errors[0], HasSubstr(c.error));
    EXPECT_TRUE(bench->Log().empty());
    EXPECT_EQ(Fingerprint(path), before) << "the existing file is as it was";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, SaveBadTargetTest,
    ::testing::Values(SaveCase{"Folder", Target::Folder, "It is a folder."},
                      SaveCase{"Fifo", Target::Fifo, "It is not a regular file."},
                      SaveCase{"ReadOnlyFolder", Target::ReadOnlyFolder, "Permission denied"},
                      SaveCase{"Full", Target::Full, "File too large"},
                      SaveCase{"NoSpaceLeft", Target::NoSpaceLeft, "No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace servo::testing
