/*
 * Maps the window's buttons onto Session commands, using the input gathered in ButtonInput: Shift,
 * keywords typed into the visible log, and file dialogs. Commands that would discard unwritten
 * edits first pass through MayDiscardEdits. Open and Save record the path in lastFile_ only when
 * the session reports success.
 */
#include "session/ButtonCommands.h"

#include "files/ParameterFiles.h"
#include "link/FamilyTable.h"
#include "results/Messages.h"

namespace servo::session {

bool ButtonCommands::MayDiscardEdits(const char* question) {
    // Does not ask while the session is busy, because the command will then come back Busy and
    // discard nothing. It also does not ask when no edit tracking is wired, or when no edits are
    // pending.
    if (!session_.Idle() || !input_.unwrittenEdits || !input_.unwrittenEdits())
        return true;
    return input_.platform.Confirm(question, UnwrittenEditsCaption);
}

std::optional<results::ReadResult> ButtonCommands::Read() {
    // Shift together with the keyword opens the power dialog instead of reading, without asking
    // about edits.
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
        // Edits are marked as written only on Done, so after WriteFailed they still count as
        // unwritten.
        if (session_.Write(input_.editors).outcome == results::WriteOutcome::Done && input_.editsWritten)
            input_.editsWritten();
        return;
    }
    if (!session_.Idle())
        return;
    // A cancelled dialog passes nullopt, and the dump write still runs and reports it.
    session_.WriteServiceDump(input_.platform.OpenFileDialog(ServiceDumpFilter));
}

void ButtonCommands::Open() {
    if (!session_.Idle() || !MayDiscardEdits(DiscardForOpen))
        return;
    const auto path = input_.platform.OpenFileDialog(ParameterFileFilter);
    if (!path)
        return;
    results::OpenResult opened = session_.Open(*path);
    // A file of another servo is shown only when the user says so.
    if (opened.outcome == results::OpenOutcome::OtherServo &&
        input_.platform.Confirm(results::OtherServoText(opened) + " Open it anyway?", OtherServoCaption))
        opened = session_.Open(*path, files::OtherServoFile::Accepted);
    if (opened.outcome == results::OpenOutcome::Shown)
        lastFile_ = {*path, FileEvent::Opened};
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
            // Some keywords end the Save here, and others fall through to the normal save.
            if (files::EndsSave(*keyword))
                return;
        }
    }
    if (!link::Describe(session_.Link().CurrentFamily).hasEditors) {
        // Nothing to save is told before a file is asked for (no file is looked at).
        session_.Save({}, input_.editors);
        return;
    }
    if (const auto chosen = input_.platform.SaveFileDialog(ParameterFileFilter)) {
        const std::string path = WithParameterFileExtension(*chosen);
        if (session_.Save(path, input_.editors).outcome == results::SaveOutcome::Saved)
            lastFile_ = {path, FileEvent::Saved};
    }
}

std::string WithParameterFileExtension(const std::string& path) {
    const std::size_t nameAt = path.find_last_of("/\\");
    const std::string_view name = std::string_view(path).substr(nameAt == std::string::npos ? 0 : nameAt + 1);
    // A name of its own extension keeps it (".json", ".svc"); a leading dot starts no extension.
    const std::size_t dot = name.rfind('.');
    // "params" gets ".svo" added, "a.json" is kept, ".hidden" becomes ".hidden.svo" and "set."
    // becomes "set..svo". A dot in a directory name such as "dir.v2/params" is ignored.
    if (dot != std::string_view::npos && dot > 0 && dot + 1 < name.size())
        return path;
    return path + ParameterFileExtension;
}

firmware::UpdateDecisions AskingDecisions(Platform& platform) {
    // Both questions capture platform by reference, so it must outlive the returned decisions.
    return {[&platform](const firmware::UpdateSummary& summary) {
                return platform.Confirm(firmware::UpdateSummaryText(summary) + "\n" + UpdateQuestion, UpdateCaption);
            },
            [&platform](const firmware::UpdateSummary& summary) {
                return platform.Confirm(firmware::ModelMismatchText(summary) + "\n" + MismatchQuestion,
                                        MismatchCaption);
            }};
}

results::UpdateResult ButtonCommands::UpdateFirmware() {
    // Busy is returned before the dialog opens, so no file is asked for while another command
    // runs.
    if (!session_.Idle())
        return {results::UpdateOutcome::Busy};
    return session_.UpdateFirmware(input_.platform.OpenFileDialog(FirmwareFileFilter),
                                   AskingDecisions(input_.platform));
}

} // namespace servo::session
