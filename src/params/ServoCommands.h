#pragma once

// The Read, Write and RestoreDefaults commands. Read identifies the servo and shows its
// identity and parameters; Write reads the servo's block again, lays the editor values over it
// and writes it back; WriteServiceDump writes the block carried by a service dump instead;
// RestoreDefaults asks the servo to restore its defaults. Each returns what it did and
// announces it through results::Messages.

#include "cipher/Xaes.h"
#include "link/AdapterLink.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/PresencePoll.h"
#include "link/Transport.h"
#include "params/BlockLayout.h"
#include "platform/Platform.h"
#include "platform/Timer.h"
#include "results/Results.h"

#include <optional>
#include <string>

#include <span>

namespace servo::params {

inline constexpr int ReadBlockPauseMs = 70;
inline constexpr int HighLevelRestartPauseMs = 100;

// Everything the commands work with, owned by the main window.
struct CommandContext {
    link::LinkState& state;
    std::span<std::uint8_t, ParamBlockSize> paramBlock;
    link::Transport& transport;
    link::AdapterLink& adapter;
    link::PresencePoll& poll;
    link::MessageLog& log;
    link::IdentityDisplay& identity;
    link::ParameterDisplay& parameters;
    link::CommandBar& commandBar;
    Platform& platform;
    Timer& pollTimer;
    Timer& restartTimer;
    const cipher::TXAes& aes;
};

class ServoCommands {
public:
    explicit ServoCommands(CommandContext context) : c_(context) {}

    results::ReadResult Read();
    // The editors' values are laid over the block read back from the servo.
    results::WriteResult Write(link::EditorInput& editors);
    // `path` is the chosen service dump (nothing: the choice was cancelled).
    results::DumpWriteResult WriteServiceDump(const std::optional<std::string>& path);
    results::DefaultResult RestoreDefaults();

private:
    // Stops the poll and arms its restart; false when a restart is already pending.
    bool PausePoll();
    link::ExchangeResult WriteBlock(ServoFamily family, std::span<const std::uint8_t> block);
    // Whether Write can start: the adapter ready, a family known, no poll query under way.
    bool ReadyToWrite() const;
    template <class Result> Result Announced(Result result);

    CommandContext c_;
};

} // namespace servo::params
