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
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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
    ProjectCreation c;
    c.name = checkNewProjectName(name, projectsDir);
    // From the folder test on, the creation names its folder.
    if (c.name != NewProjectName::ForbiddenCharacter && c.name != NewProjectName::Empty)
        c.folder = newProjectFolder(projectsDir, name);
    if (c.name != NewProjectName::Usable) {
        c.failedAt = ProjectCreation::Step::Name;
        return c;
    }
    // No projects folder means no place for a project: never the root folder.
    if (projectsDir.trimmed().isEmpty()) {
        c.failedAt = ProjectCreation::Step::Folder;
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
    if (const OpResult made = makeProjectFolder(c.folder); !made) {
        c.failedAt = ProjectCreation::Step::Folder;
        c.result = made;
    }
    return c;
}

// Everything in the new folder was made by this creation: it all goes.
void discard(const QString& folder) { QDir(folder).removeRecursively(); }

} // namespace

QString newProjectDatabaseName(int16_t playerMode)
{
    switch (playerMode) {
    case PlayerMode::LogicInputs: return kInputsDatabase;
    case PlayerMode::DailySchedule: return kSchedulerDatabase;
    default: return kPlaylistDatabase;
    }
}

QString configTemplatePath(const QString& programFolder, int16_t playerMode)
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
    if (const OpResult r = writeFileSafely(into + QStringLiteral("Config.cfg"), configCfgText(identity, QString())); !r)
        return fails(Step::ConfigCfg, r);

    // The report copies the picture again when it is missing, so a failure here is no loss.
    const QString picture = kind.playerName + QStringLiteral(".gif");
    (void)copyFile(inProgramFolder(programFolder, QStringLiteral("Pictures") + kSep + picture), into + picture);

    if (const OpResult r = copyFile(configTemplatePath(programFolder, kind.playerMode), into + QStringLiteral("Config.txt")); !r)
        return fails(Step::ConfigTxt, r);
    if (const OpResult r = copyFile(inProgramFolder(programFolder, kSourceDatabase),
                                    into + newProjectDatabaseName(kind.playerMode));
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

// A build folder is held by the import building in it, as a lock on the
// folder itself for as long as the build runs: another instance of the program
// cleaning up leftovers takes the lock without waiting and leaves a folder it
// cannot take. The kernel lets go of the lock when the process ends, however
// it ends, so what a crash left is free to go.
class HeldFolder {
public:
    HeldFolder() = default;
    HeldFolder(const HeldFolder&) = delete;
    HeldFolder& operator=(const HeldFolder&) = delete;
    ~HeldFolder() { release(); }

    // Opens `folder` (never through a link) and takes its lock; false when the
    // folder cannot be opened or another holds it (then errno tells which).
    bool take(const QString& folder, bool wait)
    {
        release();
        m_fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            return false;
        int locked;
        do
            locked = ::flock(m_fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const int err = errno;
            release();
            errno = err;
            return false;
        }
        return true;
    }

    // True when `folder` is still the folder held (a cleanup elsewhere may
    // have removed it before the lock was taken).
    bool stillAt(const QString& folder) const
    {
        struct stat held {};
        struct stat named {};
        return m_fd >= 0 && ::fstat(m_fd, &held) == 0 &&
               ::lstat(QFile::encodeName(folder).constData(), &named) == 0 && held.st_dev == named.st_dev &&
               held.st_ino == named.st_ino;
    }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd); // the lock goes with the last descriptor
        m_fd = -1;
    }

private:
    int m_fd = -1;
};

// A hidden folder for a new project, with the rights a folder made by mkdir
// gets, held by `hold` until the build is over.
OpResult makeBuildingFolder(const QString& projectsDir, QString* building, HeldFolder* hold)
{
    // Another instance's cleanup may remove the fresh folder before it is held: then a new one.
    constexpr int kTries = 5;
    for (int i = 0; i < kTries; ++i) {
        QByteArray pathTemplate = QFile::encodeName(newProjectFolderTemplate(projectsDir));
        if (!::mkdtemp(pathTemplate.data()))
            return fileFailure(projectsDir, errno);
        *building = QFile::decodeName(pathTemplate);
        if (!hold->take(*building, /*wait=*/true)) {
            if (errno == ENOENT)
                continue;
            const int err = errno;
            discard(*building);
            return fileFailure(*building, err);
        }
        if (!hold->stillAt(*building)) {
            hold->release();
            continue;
        }
        (void)::chmod(pathTemplate.constData(), 0777 & ~processUmask());
        return OpResult::ok();
    }
    return fileFailure(projectsDir, ENOENT);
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
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        if (!isNewProjectFolderName(name))
            continue;
        // A build under way in another instance holds its folder: it stays.
        HeldFolder hold;
        if (hold.take(dir.filePath(name), /*wait=*/false))
            discard(dir.filePath(name));
    }
}

ProjectCreation createProject(const QString& projectsDir, const QString& name, const ProjectFill& fill)
{
    ProjectCreation c = checkName(projectsDir, name);
    if (!c.ok())
        return c;
    removeUnfinishedProjects(projectsDir);
    QString building;
    HeldFolder hold;
    if (const OpResult made = makeBuildingFolder(projectsDir, &building, &hold); !made) {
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
