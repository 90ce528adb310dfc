#include "projects/ProjectCreation.h"
#include "projects/ConfigCfg.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectNameRules.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/PathFunctions.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

QString inProgramFolder(const QString& programFolder, const QString& rel)
{
    return resolveNoCase(AggiungiBackslash(programFolder) + rel);
}

OpResult copyFile(const QString& from, const QString& to)
{
    QByteArray bytes;
    if (!QFileInfo(from).isFile())
        return OpResult::failed(systemErrorText(ENOENT), ENOENT);
    if (!readWholeFile(from, &bytes))
        return OpResult::failed(systemErrorText(EIO), EIO);
    return writeFileSafely(to, bytes);
}

// The checks of the name in the order the wizard makes them.
ProjectCreation checkName(const QString& projectsDir, const QString& name)
{
    using Step = ProjectCreation::Step;
    ProjectCreation c;
    switch (verificaNomeProgetto(name, projectsDir)) {
    case VerificaNome::CarattereVietato: c.failedAt = Step::ForbiddenCharacter; return c;
    case VerificaNome::Vuoto: c.failedAt = Step::EmptyName; return c;
    case VerificaNome::CartellaEsistente:
        c.folder = percorsoNuovoProgetto(projectsDir, name);
        c.failedAt = Step::FolderExists;
        return c;
    case VerificaNome::Valido: break;
    }
    c.folder = percorsoNuovoProgetto(projectsDir, name);
    // A rule of the name, not a fault of the disk: the windows say so in words.
    if (erroreNomeCartella(name) != 0) {
        c.failedAt = Step::NameNotForTheCard;
        return c;
    }
    // No projects folder means no place for a project: never the root folder.
    if (projectsDir.trimmed().isEmpty()) {
        c.failedAt = Step::Folder;
        c.result = OpResult::failed(systemErrorText(ENOENT), ENOENT);
    }
    return c;
}

// Name and folder: the checks, then the folder.
ProjectCreation makeFolder(const QString& projectsDir, const QString& name)
{
    ProjectCreation c = checkName(projectsDir, name);
    if (!c.ok())
        return c;
    if (const OpResult made = creaCartellaProgetto(c.folder); !made) {
        c.failedAt = ProjectCreation::Step::Folder;
        c.result = made;
    }
    return c;
}

// Everything in the new folder was made by this creation: it all goes.
void discard(const QString& folder) { QDir(folder).removeRecursively(); }

} // namespace

QString nomeDatabaseNuovoProgetto(int16_t playerMode)
{
    switch (playerMode) {
    case PlayerMode::LogicInputs: return kInputsDatabase;
    case PlayerMode::DailySchedule: return kSchedulerDatabase;
    default: return kPlaylistDatabase;
    }
}

QString percorsoModelloConfig(const QString& programFolder, int16_t playerMode)
{
    return inProgramFolder(programFolder, QStringLiteral("Defaults") + kSep + QLatin1Char('4') +
                                              QString::number(playerMode) + QStringLiteral("Config.txt"));
}

OpResult fillNewProject(const QString& folder, const QString& name, const NewProjectKind& kind,
                        const QString& programFolder, ProjectCreation::Step* failedAt)
{
    using Step = ProjectCreation::Step;
    const auto fails = [failedAt](Step step, const OpResult& r) {
        if (failedAt)
            *failedAt = step;
        return r;
    };
    if (folder.trimmed().isEmpty())
        return fails(Step::ConfigCfg, OpResult::failed(systemErrorText(ENOENT), ENOENT));
    const QString into = AggiungiBackslash(folder);

    ProgramState::Project identity;
    identity.ProjectName = name;
    identity.PlayerName = kind.playerName;
    identity.PlayerType = kind.playerType;
    identity.PlayerConfig = 0;
    identity.PlayerConfigDesc = kind.playerConfigDesc;
    identity.PlayerMode = kind.playerMode;
    identity.Analyzer = 0;
    if (const OpResult r = writeFileSafely(into + QStringLiteral("Config.cfg"), testoConfigCfg(identity, QString())); !r)
        return fails(Step::ConfigCfg, r);

    // The report copies the picture again when it is missing, so a failure here is no loss.
    const QString picture = kind.playerName + QStringLiteral(".gif");
    (void)copyFile(inProgramFolder(programFolder, QStringLiteral("Pictures") + kSep + picture), into + picture);

    if (const OpResult r = copyFile(percorsoModelloConfig(programFolder, kind.playerMode), into + QStringLiteral("Config.txt")); !r)
        return fails(Step::ConfigTxt, r);
    if (const OpResult r = copyFile(inProgramFolder(programFolder, kSourceDatabase),
                                    into + nomeDatabaseNuovoProgetto(kind.playerMode));
        !r)
        return fails(Step::Database, r);
    if (failedAt)
        *failedAt = Step::Done;
    return OpResult::ok();
}

ProjectCreation createProject(const QString& projectsDir, const QString& name, const NewProjectKind& kind,
                              const QString& programFolder)
{
    ProjectCreation c = makeFolder(projectsDir, name);
    if (!c.ok())
        return c;
    c.result = fillNewProject(c.folder, name, kind, programFolder, &c.failedAt);
    if (!c.ok())
        discard(c.folder);
    return c;
}

namespace {

// A hidden folder for a new project, with the rights a folder made by mkdir gets.
OpResult makeBuildingFolder(const QString& projectsDir, QString* building)
{
    QByteArray pathTemplate = QFile::encodeName(newProjectFolderTemplate(projectsDir));
    if (!::mkdtemp(pathTemplate.data()))
        return fileFailure(projectsDir, errno);
    *building = QFile::decodeName(pathTemplate);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::chmod(pathTemplate.constData(), 0777 & ~mask);
    return OpResult::ok();
}

// Everything of the filled project on the disk, then its name.
OpResult commitBuiltProject(const QString& building, const QString& folder)
{
    const int fd = sysOpen(QFile::encodeName(building).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fileFailure(building, errno);
    const int synced = sysSyncfs(fd) == 0 ? 0 : errno;
    sysClose(fd);
    if (synced != 0)
        return fileFailure(folder, synced);
    // Windows sees "Shop" and "SHOP" as one name: another spelling blocks it.
    if (existsNoCase(folder))
        return fileFailure(folder, EEXIST);
    if (sysRenameNoReplace(QFile::encodeName(building).constData(), QFile::encodeName(folder).constData()) != 0)
        return fileFailure(folder, errno);
    if (const int err = syncFolderEntries(EstraiPercorso(folder)); err != 0)
        return fileFailure(folder, err);
    return OpResult::ok();
}

} // namespace

void removeUnfinishedProjects(const QString& projectsDir)
{
    if (projectsDir.trimmed().isEmpty())
        return;
    const QDir dir(projectsDir);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        if (isNewProjectFolderName(name))
            discard(dir.filePath(name));
}

ProjectCreation createProject(const QString& projectsDir, const QString& name, const ProjectFill& fill)
{
    ProjectCreation c = checkName(projectsDir, name);
    if (!c.ok())
        return c;
    removeUnfinishedProjects(projectsDir);
    QString building;
    if (const OpResult made = makeBuildingFolder(projectsDir, &building); !made) {
        c.failedAt = ProjectCreation::Step::Folder;
        c.result = made;
        return c;
    }
    c.result = fill ? fill(building, c.folder) : OpResult::ok();
    if (!c.result.isOk()) {
        c.failedAt = ProjectCreation::Step::Fill;
        discard(building);
        return c;
    }
    c.result = commitBuiltProject(building, c.folder);
    if (!c.result.isOk()) {
        c.failedAt = ProjectCreation::Step::Commit;
        discard(building);
    }
    return c;
}
