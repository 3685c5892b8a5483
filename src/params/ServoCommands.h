#pragma once

// The Read, Write and Default commands of the command bar. Read identifies the servo and shows
// its identity and parameters; Write reads the servo's block again, lays the editor values
// over it and writes it back (with Shift held: a block from a service dump); Default asks the
// servo to restore its defaults.

#include "cipher/Xaes.h"
#include "link/AdapterLink.h"
#include "link/LinkState.h"
#include "link/LinkView.h"
#include "link/PresencePoll.h"
#include "link/Transport.h"
#include "params/BlockLayout.h"
#include "platform/Platform.h"
#include "platform/Timer.h"

#include <span>

namespace servo::params {

inline constexpr const char* PowerDialogKeyword = "wemba";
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
    link::PowerDialog& powerDialog;
    Platform& platform;
    Timer& tmr1;
    Timer& tmr2;
    const cipher::TXAes& aes;
};

class ServoCommands {
public:
    explicit ServoCommands(CommandContext context) : c_(context) {}

    void imgReadClick();
    void img5Click();
    void vgcrnrbtnCornerButton9Click();

private:
    // Stops the poll and arms its restart; false when a restart is already pending.
    bool PausePoll();
    link::ExchangeResult WriteBlock(ServoFamily family, std::span<const std::uint8_t> block);
    void HighLevelWrite();
    void Succeeded(const char* message);
    void Failed(const char* message);

    CommandContext c_;
};

} // namespace servo::params
