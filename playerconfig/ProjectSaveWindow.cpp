#include "playerconfig/ProjectSaveWindow.h"
#include "playerconfig/KindDatabases.h"
#include "playerconfig/ProjectReport.h"
#include "playerconfig/ProjectSave.h"
#include "playerconfig/frmSalva.h"
#include "projects/ConfigCfg.h"
#include "projects/ProjectDatabase.h"
#include "projects/SaveMarker.h"
#include "shell/SafeWrite.h"
#include "shell/DesktopOpen.h"
#include "shell/Language.h"
#include "shell/Platform.h"
#include "shell/ProgramState.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/MessageDialog.h"

namespace {

ProjectSnapshot snapshotOf(const ConfigWindowSave& window, std::optional<QList<InputRow>> inputs)
{
    const ProgramState::Project& p = state().project;
    ProjectSnapshot s;
    s.folder = p.PercorsoProgetto;
    s.projectName = p.ProjectName;
    s.playerName = p.PlayerName;
    s.playerConfigDesc = p.PlayerConfigDesc;
    s.usesInputs = window.usesInputs;
    s.databases = databasesOfKind(window.usesInputs, p.PlayerType, p.PlayerMode);
    s.inputs = std::move(inputs);
    return s;
}

std::optional<QList<InputRow>> reopened(const ConfigWindowSave& window)
{
    if (!window.usesInputs || !window.reopenInputs)
        return std::nullopt;
    return window.reopenInputs();
}

// A save or a report that failed, with the error number and its description,
// and, after a save, which of its files were saved.
void tellSaveFailure(const OpResult& failure, const QString& account = {})
{
    QString text = messageWithErrorNumber(LeggiStringaLingua("0030005"), failure);
    if (!account.isEmpty())
        text += QLatin1Char('\n') + account;
    platform().messageBox(text, LeggiStringaLingua("0070007"), Platform::Icon::Exclamation);
}

// `text`, then which files the save saved and which not.
QString withAccount(const QString& text, const ProjectSaveResult& result)
{
    return text + QLatin1Char('\n') + savedFilesAccount(result);
}

void showOutcome(const ProjectSaveResult& result)
{
    const QString ok = okButtonText();
    if (result.missingFile)
        // The save stopped before the copy: say so, or the user takes the project for complete.
        showNotice(LeggiStringaLingua("0070009"),
                   LeggiStringaLingua("0070019") + QStringLiteral(":\n") + *result.missingFile + QLatin1Char('\n') +
                       withAccount(LeggiStringaLingua("0070020"), result),
                   ok);
    if (result.isFailed())
        tellSaveFailure(result, savedFilesAccount(result));
    else if (result.missingFile)
        return; // the notice was the end of it
    else if (result.isCancelled())
        platform().messageBox(withAccount(LeggiStringaLingua("0070010"), result), LeggiStringaLingua("0070005"),
                              Platform::Icon::Information);
    else
        platform().messageBox(LeggiStringaLingua("0070006"), LeggiStringaLingua("0070005"), Platform::Icon::Information);
}

} // namespace

bool runProjectSave(const ConfigWindowSave& window)
{
    if (window.usesInputs) {
        frmSalva& dialog = frmSalva::instance();
        dialog.AnnullaSalvataggio = true;
        dialog.load();
        dialog.frmDaMostrare = window.window;
        dialog.show(true);
        letEventsRun();
        if (dialog.AnnullaSalvataggio)
            return true;
    }
    ProjectSaveRequest request;
    request.project = snapshotOf(window, reopened(window));
    request.copyInputMp3 = state().answers.SaveMp3Inputs;
    request.analyzerOn = window.analyzerOn;

    ProjectSaveSteps steps;
    steps.writeConfigCfg = [](FileSet& files) { return addConfigCfg(files); };
    steps.writeConfigTxt = [&window](FileSet& files) {
        return window.writeParameters ? window.writeParameters(&files) : OpResult::ok();
    };
    steps.copy = [](const QList<CopyPair>& pairs) { return CopiaFiles(pairs, CopyFlush::Together); };
    steps.pointInputsAt = window.pointInputsAt;

    // A click in the window could start other work in the middle of the save.
    ProjectSaveResult result;
    if (!runWithProgress(*window.window, [&](LongWork& work) {
            steps.progress = work.reporter();
            result = saveProject(request, steps);
        }))
        return false;
    showOutcome(result);
    return false;
}

void runProjectReport(const ConfigWindowSave& window)
{
    BusyCursor busyCursor;
    const ProjectSnapshot project = snapshotOf(window, reopened(window));
    // A Config.cfg from elsewhere may hold any name: one that can name no
    // page stops the report before anything is written, as it stops the save.
    if (const OpResult refused = checkProjectPageName(project); !refused) {
        busyCursor.release();
        tellSaveFailure(refused);
        return;
    }
    // Under the project save's marker: a page cut off from the Config.txt
    // written first is made again before anything reads it.
    const QString folder = project.folder;
    const bool marked = markSave(folder, SaveMarker::Project).isOk();
    OpResult written = window.writeParameters ? window.writeParameters(nullptr) : OpResult::ok();
    const OpResult page = writeProjectReport(project);
    if (marked && page.isOk())
        (void)unmarkSave(folder, SaveMarker::Project);
    if (written.isOk())
        written = page;
    const QList<OpResult> unreadable = unreadableProjectDatabases(project.folder, project.databases);
    busyCursor.release();
    if (!written) {
        tellSaveFailure(written);
        if (page.isFailed())
            return;
    }
    if (!unreadable.isEmpty()) // the page leaves out what could not be read: say so before showing it
        platform().messageBox(LeggiStringaLingua("0040142") + QLatin1Char('\n') + messagesOf(unreadable),
                              LeggiStringaLingua("0070007"), Platform::Icon::Exclamation);
    openWithDesktop(projectReportPath(project));
}
