#pragma once

// The world one case of the fault matrix runs in: the simulated adapter with a servo and its
// boot loader behind it, and the host side either on the pure layers (LinkBench: link,
// commands, files and update over a recording window fake) or as the whole window offscreen
// (AppBench: the real editors). Both offer the same operations and observations, so one table
// of cases runs on either.

#include "link/LinkState.h"
#include "link/LinkView.h"
#include "reliability/RecordingDevice.h"
#include "sim/SimAdapter.h"
#include "sim/SimBootLoader.h"
#include "sim/SimServo.h"
#include "support/LimitedDisk.h"
#include "support/ScriptedPlatform.h"
#include "support/TempDir.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace servo::testing {

enum class BenchKind { Link, App };

// The texts of one identity box, as the user reads them.
struct IdentityTexts {
    std::string name;
    std::string manufacture;
    std::string firmware;
    bool operator==(const IdentityTexts&) const = default;
};

class Bench {
public:
    explicit Bench(ServoFamily family) : servo(family) {}
    virtual ~Bench() = default;
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Behind the adapter.
    sim::SimServo servo;
    sim::SimBootLoader bootLoader;
    // Files the user chooses.
    TempDir dir;
    // The disk Save writes to on the Link bench, which a test can let run full (the window
    // saves to the system's).
    LimitedDisk disk;
    // What the host tried to send and read, from the moment the adapter was opened.
    Attempts attempts;

    virtual sim::SimAdapter& Adapter() = 0;
    virtual link::LinkState& State() = 0;
    virtual std::span<std::uint8_t> ParamBlock() = 0;
    virtual ScriptedPlatform& Platform() = 0;

    // The lines of the message log (the hidden copy, which keeps every line), without the
    // update's progress lines.
    virtual std::vector<std::string> Log() = 0;
    // What the editors hold, as bytes: equal bytes mean equal editors.
    virtual std::vector<std::uint8_t> Editors() = 0;
    virtual IdentityTexts Identity(link::IdentityBox box) = 0;
    virtual bool PollRunning() = 0;
    virtual void TypeIntoLog(const std::string& text) = 0;
    // Makes the editors hold values that differ from the servo's, so that a write shows.
    virtual void ChangeEditors() = 0;

    // Lets the HID controller look for devices (arrivals, unplugs).
    virtual void NoticeDevices() = 0;

    // Operations, as the user starts them.
    virtual void PlugAdapter() = 0;
    virtual void Tick() = 0;
    virtual void Read() = 0;
    virtual void Write() = 0;
    virtual void Default() = 0;
    virtual void Update() = 0;
    virtual void Open() = 0;
    virtual void Save() = 0;

    // Everything on the far side the host could change: the servo's memory, the adapter's state
    // block and the boot loader's flash.
    std::vector<std::uint8_t> Memory() {
        std::vector<std::uint8_t> bytes = servo.block;
        bytes.insert(bytes.end(), servo.familyDIdentity.begin(), servo.familyDIdentity.end());
        bytes.insert(bytes.end(), Adapter().stateBlock.begin(), Adapter().stateBlock.end());
        bytes.insert(bytes.end(), bootLoader.flash.begin(), bootLoader.flash.end());
        return bytes;
    }

    // Brings the servo to the host's notice as the poll does (FamilyE, which the poll does not
    // recognise, as a Read would leave it).
    void Identify() {
        if (servo.Family() == ServoFamily::FamilyE) {
            State().CurrentFamily = ServoFamily::FamilyE;
            State().ServoName = "SV-E500";
            return;
        }
        // A FamilyD answer counts only for the probe with 0xFE.
        State().PollToggle = servo.Family() == ServoFamily::FamilyD ? 1 : 0;
        Tick();
    }
};

std::unique_ptr<Bench> MakeBench(BenchKind kind, ServoFamily family);

// The window bench is built where Qt is (not in a core-only build, SERVO_CORE_ONLY).
#ifdef SERVO_WINDOW_BENCH
inline constexpr bool WindowBenchBuilt = true;
#else
inline constexpr bool WindowBenchBuilt = false;
#endif
std::unique_ptr<Bench> MakeWindowBench(ServoFamily family);

// The lines without the update's progress lines ("42%").
std::vector<std::string> WithoutProgress(std::vector<std::string> lines);

} // namespace servo::testing
