#include "session/ButtonCommands.h"

#include "files/ParameterFiles.h"

namespace servo::session {

bool ButtonCommands::MayDiscardEdits(const char* question) {
    if (!session_.Idle() || !input_.unwrittenEdits || !input_.unwrittenEdits())
        return true;
    return input_.platform.Confirm(question, UnwrittenEditsCaption);
}

std::optional<results::ReadResult> ButtonCommands::Read() {
    if (input_.platform.ShiftHeld() &&
        input_.visibleLogText().find(PowerDialogKeyword) != std::string::npos) {
        input_.showPowerDialog();
        return std::nullopt;
    }
    if (!MayDiscardEdits(DiscardForRead))
        return std::nullopt;
    return session_.Read();
}

void ButtonCommands::Write() {
    if (!input_.platform.ShiftHeld()) {
        if (session_.Write(input_.editors).outcome == results::WriteOutcome::Done && input_.editsWritten)
            input_.editsWritten();
        return;
    }
    if (!session_.Idle())
        return;
    session_.WriteServiceDump(input_.platform.OpenFileDialog(ServiceDumpFilter));
}

void ButtonCommands::Open() {
    if (!session_.Idle() || !MayDiscardEdits(DiscardForOpen))
        return;
    if (const auto path = input_.platform.OpenFileDialog(ParameterFileFilter))
        session_.Open(*path);
}

void ButtonCommands::RestoreDefaults() {
    if (!MayDiscardEdits(DiscardForDefault))
        return;
    session_.RestoreDefaults();
}

bool ButtonCommands::MayExit() {
    return MayDiscardEdits(DiscardForExit);
}

void ButtonCommands::Save() {
    if (!session_.Idle())
        return;
    if (input_.platform.ShiftHeld()) {
        if (const auto keyword = files::SaveKeywordIn(input_.visibleLogText())) {
            session_.RunServiceKeyword(*keyword);
            if (files::EndsSave(*keyword))
                return;
        }
    }
    if (const auto path = input_.platform.SaveFileDialog(ParameterFileFilter))
        session_.Save(*path, input_.editors);
}

firmware::UpdateDecisions AskingDecisions(Platform& platform) {
    return {[&platform](const firmware::UpdateSummary& summary) {
                return platform.Confirm(firmware::UpdateSummaryText(summary) + "\n" + UpdateQuestion, UpdateCaption);
            },
            [&platform](const firmware::UpdateSummary& summary) {
                return platform.Confirm(firmware::ModelMismatchText(summary) + "\n" + MismatchQuestion,
                                        MismatchCaption);
            }};
}

results::UpdateResult ButtonCommands::UpdateFirmware() {
    if (!session_.Idle())
        return {results::UpdateOutcome::Busy};
    return session_.UpdateFirmware(input_.platform.OpenFileDialog(FirmwareFileFilter),
                                   AskingDecisions(input_.platform));
}

} // namespace servo::session
