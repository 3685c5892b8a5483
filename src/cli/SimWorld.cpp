/*
 * Sets up the simulated adapter from the command-line choice and, when asked, saves what the
 * simulation holds into a folder. The constructor attaches a servo only when the choice names a
 * family, always attaches the boot loader, and plugs the adapter in unless the choice is "absent".
 */
#include "cli/SimWorld.h"

#include "cipher/FileBytes.h"
#include "cli/Settings.h"
#include "files/AtomicWrite.h"

#include <filesystem>
#include <system_error>

namespace servo::cli {

SimWorld::SimWorld(const std::string& choice) {
    if (const auto family = FamilyFromLetter(choice)) {
        servo = std::make_unique<sim::SimServo>(*family);
        // The adapter gets a raw pointer; this object keeps ownership through servo.
        adapter.AddPeer(servo.get());
    }
    adapter.AddPeer(&bootLoader);
    if (choice != "absent")
        adapter.Plug();
}

std::string SimWorld::Save(const std::string& folder) const {
    const std::filesystem::path dir = cipher::PathFromUtf8(folder);
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error)
        return "cannot create " + folder + ": " + error.message();
    // Without a servo, only the boot loader's flash file is written.
    if (servo) {
        const std::string failed = files::WriteFileAtomically(dir / SavedBlockFile, servo->block);
        if (!failed.empty())
            return "cannot write " + (dir / SavedBlockFile).string() + ": " + failed;
    }
    const std::string failed = files::WriteFileAtomically(dir / SavedFlashFile, bootLoader.flash);
    if (!failed.empty())
        return "cannot write " + (dir / SavedFlashFile).string() + ": " + failed;
    return {};
}

} // namespace servo::cli
