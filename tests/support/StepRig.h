#pragma once

// A session rig that records what reaches the user as one stream of results::Steps, in the
// order they happen: each line the log gets, each error the platform shows, each LED command
// a report carries to the adapter. Progress lines of the update are its progress display, not
// messages, and stay out. A hook runs before each report the session sends, to act in the
// middle of a command.

#include "link/ForwardingDevice.h"
#include "link/Protocol.h"
#include "results/Messages.h"
#include "support/LinkRig.h"

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

namespace servo::testing {

class StepView : public RecordingLinkView {
public:
    std::function<void(results::Step)> record;

    void LogMessage(std::string_view text) override {
        RecordingLinkView::LogMessage(text);
        if (record)
            record(results::Step::LogLine(std::string(text)));
    }
    void AddProgressLine(std::string_view text) override { RecordingLinkView::LogMessage(text); }
};

struct StepRig : BasicSessionRig<StepView> {
    // Runs before each report goes to the adapter.
    std::function<void(const link::Report&)> beforeWrite;

    StepRig() {
        view.record = [this](results::Step step) { Record(std::move(step)); };
        wrapDevice = [this](std::unique_ptr<link::HidDevice> device) -> std::unique_ptr<link::HidDevice> {
            return std::make_unique<Watched>(std::move(device), *this);
        };
    }

    // A mark in the stream, and the steps made since.
    std::size_t Mark() {
        TakeErrors();
        return steps_.size();
    }
    results::Announcement StepsSince(std::size_t mark) {
        TakeErrors();
        return {steps_.begin() + static_cast<long>(mark), steps_.end()};
    }

private:
    class Watched : public link::ForwardingDevice {
    public:
        Watched(std::unique_ptr<link::HidDevice> inner, StepRig& rig)
            : ForwardingDevice(std::move(inner)), rig_(rig) {}
        bool WriteFile(const link::Report& report) override {
            if (rig_.beforeWrite)
                rig_.beforeWrite(report);
            if (report[1] == link::Cmd::StatusLed)
                rig_.Record(results::Step::SetLed(report[link::ShortPayloadByte] == link::LedGreen
                                                      ? results::Led::Green
                                                      : results::Led::Red));
            return ForwardingDevice::WriteFile(report);
        }

    private:
        StepRig& rig_;
    };

    // An error shown comes before whatever is recorded after it.
    void TakeErrors() {
        for (; errorsTaken_ < platform.errors.size(); ++errorsTaken_)
            steps_.push_back(results::Step::ErrorBox(platform.errors[errorsTaken_]));
    }
    void Record(results::Step step) {
        TakeErrors();
        steps_.push_back(std::move(step));
    }

    results::Announcement steps_;
    std::size_t errorsTaken_ = 0;
};

} // namespace servo::testing

namespace servo::results {

// A step as text, for failure messages.
inline void PrintTo(const Step& step, std::ostream* os) {
    switch (step.kind) {
    case Step::Kind::Line:
        *os << "line \"" << step.text << "\"";
        break;
    case Step::Kind::Error:
        *os << "error \"" << step.text << "\"";
        break;
    case Step::Kind::Led:
        *os << (step.led == Led::Green ? "LED green" : "LED red");
        break;
    }
}

} // namespace servo::results
