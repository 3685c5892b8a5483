/*
 * Tests DeviceWatcher against a fake enumerator whose list of present devices and per-path open
 * errors each test edits between calls to Poll. Poll reports every newly listed device once as an
 * arrival. CheckOutByID opens a reported device by its ids and hands over ownership, and an unplug
 * is reported only for a checked-out device that leaves the list or is found lost. All fake
 * devices share the enumerator's lost flag, so setting it makes every open device fail at once.
 */
#include "link/DeviceWatcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace servo::link {
namespace {

using ::testing::ElementsAre;

// Reads the enumerator's lost flag through a pointer, so it must not outlive the enumerator.
// WriteFile and ReadFile fail exactly while that flag is set.
class FakeDevice : public HidDevice {
public:
    explicit FakeDevice(bool* lost) : lost_(lost) {}
    bool WriteFile(const Report&) override { return !*lost_; }
    bool ReadFile(Report&) override { return !*lost_; }
    std::string ProductName() override { return "fake"; }
    std::string VendorName() override { return "fake"; }
    bool Lost() const override { return *lost_; }
    int DiscardStaleReports() override { return 0; }

private:
    bool* lost_;
};

class FakeEnumerator : public HidEnumerator {
public:
    std::vector<HidDeviceInfo> present;
    std::map<std::string, std::string> openErrors;
    bool lost = false;
    int opens = 0;
    std::vector<HidDeviceInfo> Enumerate() override { return present; }
    // Counts every open attempt. A path listed in openErrors yields only the error text, and any
    // other path yields a FakeDevice bound to the shared lost flag.
    OpenResult Open(const HidDeviceInfo& device) override {
        ++opens;
        OpenResult r;
        if (openErrors.count(device.path))
            r.error = openErrors[device.path];
        else
            r.device = std::make_unique<FakeDevice>(&lost);
        return r;
    }
};

class Recorder : public HidListener {
public:
    std::vector<std::string> events;
    void AdapterArrived(const HidDeviceInfo& d) override { events.push_back("arrival " + d.path); }
    void AdapterUnplugged() override { events.push_back("unplug"); }
};

class DeviceWatcherTest : public ::testing::Test {
protected:
    // The enumerator is declared before the watcher, which holds a reference to it, so it is
    // constructed first. The listener is attached before any test body runs.
    DeviceWatcherTest() { watcher.SetListener(&recorder); }
    FakeEnumerator enumerator;
    DeviceWatcher watcher{enumerator};
    Recorder recorder;
    const HidDeviceInfo adapter{"/dev/hidraw3", 0x0471, 0x13AA};
    const HidDeviceInfo keyboard{"/dev/hidraw0", 0x046D, 0xC31C};
};

// A second Poll over the same list adds nothing. The keyboard and adapter are then dropped and
// relisted: the adapter was never taken, so its leaving is silent, and its return counts as a
// third arrival.
TEST_F(DeviceWatcherTest, ReportsEveryDeviceOnceWhenFirstSeen) {
    enumerator.present = {keyboard, adapter};
    watcher.Poll();
    watcher.Poll();
    EXPECT_THAT(recorder.events, ElementsAre("arrival /dev/hidraw0", "arrival /dev/hidraw3"));

    enumerator.present = {keyboard};
    watcher.Poll(); // an untaken device leaves silently
    enumerator.present = {keyboard, adapter};
    watcher.Poll();
    EXPECT_EQ(recorder.events.back(), "arrival /dev/hidraw3");
    EXPECT_EQ(recorder.events.size(), 3u);
}

TEST_F(DeviceWatcherTest, UnplugIsReportedOnceForTheTakenDeviceOnly) {
    enumerator.present = {keyboard, adapter};
    watcher.Poll();
    auto device = watcher.CheckOutByID(0x0471, 0x13AA);
    ASSERT_TRUE(device);
    // While the device is held, a second checkout by the same ids returns nothing.
    EXPECT_FALSE(watcher.CheckOutByID(0x0471, 0x13AA)) << "already taken";

    // Only the keyboard leaves here, which reports nothing. The adapter then leaves, and two polls
    // over the empty list still report one unplug.
    enumerator.present = {adapter};
    watcher.Poll();
    enumerator.present = {};
    watcher.Poll();
    watcher.Poll();
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "unplug"), 1);
}

TEST_F(DeviceWatcherTest, AReleasedDeviceIsNotReportedAsUnpluggedAndCanBeTakenAgain) {
    enumerator.present = {adapter};
    watcher.Poll();
    auto device = watcher.CheckOutByID(0x0471, 0x13AA);
    // Releasing the device before the next Poll means the watcher no longer treats it as taken, so
    // no unplug is reported. The adapter can be checked out again without reappearing, and only
    // its later disappearance reports the unplug.
    device.reset();
    watcher.Poll();
    auto again = watcher.CheckOutByID(0x0471, 0x13AA);
    EXPECT_TRUE(again);
    enumerator.present = {};
    watcher.Poll();
    EXPECT_THAT(recorder.events, ElementsAre("arrival /dev/hidraw3", "unplug"));
}

TEST_F(DeviceWatcherTest, ADeviceFoundGoneByAnOperationIsReportedEvenIfStillListed) {
    enumerator.present = {adapter};
    watcher.Poll();
    auto device = watcher.CheckOutByID(0x0471, 0x13AA);
    enumerator.lost = true;
    Report report{};
    // The failed read marks the device lost, and the next Poll reports the unplug although the
    // path is still enumerated.
    EXPECT_FALSE(device->ReadFile(report));
    watcher.Poll();
    EXPECT_EQ(recorder.events.back(), "unplug");

    // Still listed on the next pass: it is offered again, so a device that only failed once
    // can be taken again without replugging it.
    enumerator.lost = false;
    watcher.Poll();
    EXPECT_EQ(recorder.events.back(), "arrival /dev/hidraw3");
    EXPECT_EQ(std::count(recorder.events.begin(), recorder.events.end(), "unplug"), 1);
}

// Checking out before any Poll finds nothing, and no open is attempted. After a Poll, the failed
// open keeps its message, and ids that were never reported also fail.
TEST_F(DeviceWatcherTest, CheckOutOnlyOpensReportedDevicesAndKeepsTheOpenError) {
    EXPECT_FALSE(watcher.CheckOutByID(0x0471, 0x13AA)) << "nothing enumerated yet";
    EXPECT_EQ(enumerator.opens, 0);

    enumerator.present = {adapter};
    enumerator.openErrors[adapter.path] = "Permission denied";
    watcher.Poll();
    EXPECT_FALSE(watcher.CheckOutByID(0x0471, 0x13AA));
    EXPECT_EQ(watcher.LastOpenError(), "Permission denied");
    EXPECT_FALSE(watcher.CheckOutByID(0x0471, 0x9999));
}

TEST_F(DeviceWatcherTest, ArrivalHandlersMayCheckOutDuringTheNotification) {
    struct Taker : HidListener {
        DeviceWatcher* watcher = nullptr;
        std::unique_ptr<HidDevice> device;
        void AdapterArrived(const HidDeviceInfo& d) override {
            // Calls back into the watcher from inside the arrival notification, so Poll must allow
            // a checkout while it is reporting. The vendor test skips the keyboard.
            if (d.vendorId == 0x0471)
                device = watcher->CheckOutByID(d.vendorId, d.productId);
        }
        void AdapterUnplugged() override { device.reset(); }
    } taker;
    taker.watcher = &watcher;
    watcher.SetListener(&taker);
    enumerator.present = {keyboard, adapter};
    watcher.Poll();
    EXPECT_TRUE(taker.device);
}

} // namespace
} // namespace servo::link
