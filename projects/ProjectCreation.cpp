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
#include <QRandomGenerator>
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

// A template of the program folder, whole, or false: the installation is damaged.
bool readTemplate(const QString& from, QByteArray* bytes)
{
    return QFileInfo(from).isFile() && readWholeFile(from, bytes);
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

// Everything in the new folder was made by this creation: it all goes.
void discard(const QString& folder) { QDir(folder).removeRecursively(); }

// The fill from the templates into `into`; a failure names the file as it is
// called in `shownAs`, the folder the user knows (a build folder's name means
// nothing to the user).
OpResult fillFromTemplates(const QString& into, const QString& shownAs, const QString& name, const NewProjectKind& kind,
                           const QString& programFolder, ProjectCreation::Step* failedAt)
{
    using Step = ProjectCreation::Step;
    const auto fails = [failedAt](Step step, const OpResult& r) {
        if (failedAt)
            *failedAt = step;
        return r;
    };
    if (into.trimmed().isEmpty())
        return fails(Step::Write, OpResult::failed(systemErrorText(ENOENT), ENOENT));
    const auto write = [&](const QString& file, const QByteArray& bytes) {
        const OpResult r = writeFileSafely(AggiungiBackslash(into) + file, bytes);
        return r ? r : failureAbout(AggiungiBackslash(shownAs) + file, r);
    };

    ProgramState::Project identity;
    identity.ProjectName = name;
    identity.PlayerName = kind.playerName;
    identity.PlayerType = kind.playerType;
    identity.PlayerConfig = 0;
    identity.PlayerConfigDesc = kind.playerConfigDesc;
    identity.PlayerMode = kind.playerMode;
    identity.Analyzer = 0;
    if (const OpResult r = write(kConfigCfgFile, configCfgText(identity, QString())); !r)
        return fails(Step::Write, r);

    // The report copies the picture again when it is missing, so a failure here is no loss.
    const QString picture = kind.playerName + QStringLiteral(".gif");
    if (QByteArray bytes; readTemplate(inProgramFolder(programFolder, QStringLiteral("Pictures") + kSep + picture), &bytes))
        (void)write(picture, bytes);

    // A template that cannot be read is a damaged installation; one that
    // cannot be written is the disk's fault (full, read-only), which another
    // try may mend.
    const struct {
        QString from, to;
        Step unreadable;
    } copies[] = {
        {configTemplatePath(programFolder, kind.playerMode), kConfigTxtFile, Step::ConfigTxt},
        {inProgramFolder(programFolder, kSourceDatabase), newProjectDatabaseName(kind.playerMode), Step::Database},
    };
    for (const auto& copy : copies) {
        QByteArray bytes;
        if (!readTemplate(copy.from, &bytes))
            return fails(copy.unreadable, fileFailure(copy.from, QFileInfo(copy.from).isFile() ? EIO : ENOENT));
        if (const OpResult r = write(copy.to, bytes); !r)
            return fails(Step::Write, r);
    }
    if (failedAt)
        *failedAt = Step::Done;
    return OpResult::ok();
}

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
    return fillFromTemplates(folder, folder, name, kind, programFolder, failedAt);
}

ProjectCreation createProject(const QString& projectsDir, const QString& name, const NewProjectKind& kind,
                              const QString& programFolder)
{
    // Built as every new project is: hidden until whole, so a crash leaves no
    // half project under the name.
    ProjectCreation::Step failedAt = ProjectCreation::Step::Done;
    ProjectCreation c = createProject(projectsDir, name, [&](const QString& building, const QString& folder) {
        return fillFromTemplates(building, folder, name, kind, programFolder, &failedAt);
    });
    if (c.failedAt == ProjectCreation::Step::Fill)
        c.failedAt = failedAt;
    return c;
}

namespace {

// A build is the program's by its mark, a file beside its folder (shell/
// TempFiles.h), held by the import building there as a lock on the mark for
// as long as the build runs: another instance of the program cleaning up
// leftovers takes the lock without waiting and leaves a build it cannot take.
// The kernel lets go of the lock when the process ends, however it ends, so
// what a crash left is free to go. The mark is made before its folder and
// removed after it, so a folder of the name without its mark is never the
// program's: it is left alone whatever it holds.
class BuildMark {
public:
    BuildMark() = default;
    BuildMark(const BuildMark&) = delete;
    BuildMark& operator=(const BuildMark&) = delete;
    ~BuildMark() { release(); }

    // Makes the mark `mark`, which must not exist, and holds it; false with
    // the errno of its making, or EAGAIN when another instance's cleanup
    // removed it at once (another name will do).
    bool make(const QString& mark)
    {
        release();
        m_fd = sysOpen(QFile::encodeName(mark).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return false;
        if (lock(mark, /*wait=*/true))
            return true;
        errno = EAGAIN;
        return false;
    }

    // Holds the existing mark `mark` when no build holds it; false otherwise.
    bool take(const QString& mark)
    {
        release();
        m_fd = ::open(QFile::encodeName(mark).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        return m_fd >= 0 && lock(mark, /*wait=*/false);
    }

    void release()
    {
        if (m_fd >= 0)
            ::close(m_fd); // the lock goes with the last descriptor
        m_fd = -1;
    }

private:
    int m_fd = -1;

    // The lock, and that `mark` still names the file locked: a cleanup
    // elsewhere may have removed it before the lock was taken.
    bool lock(const QString& mark, bool wait)
    {
        int locked;
        do
            locked = ::flock(m_fd, LOCK_EX | (wait ? 0 : LOCK_NB));
        while (locked != 0 && errno == EINTR);
        struct stat held {};
        struct stat named {};
        const bool same = locked == 0 && ::fstat(m_fd, &held) == 0 &&
                          ::lstat(QFile::encodeName(mark).constData(), &named) == 0 && held.st_dev == named.st_dev &&
                          held.st_ino == named.st_ino;
        if (!same) {
            const int err = locked != 0 ? errno : ENOENT;
            release();
            errno = err;
        }
        return same;
    }
};

QString randomLettersAndDigits(int count)
{
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return out;
}

// A hidden folder for a new project with its mark beside it, held by `mark`
// until the build is over. A failure names `folder`, the project the user
// asked for: the build's own names mean nothing to the user.
OpResult makeBuildingFolder(const QString& projectsDir, const QString& folder, QString* building, BuildMark* mark)
{
    constexpr int kTries = 20;
    for (int i = 0; i < kTries; ++i) {
        *building = AggiungiBackslash(projectsDir) + newProjectFolderPrefix() + randomLettersAndDigits(6);
        const QByteArray buildingName = QFile::encodeName(*building);
        const QString markPath = newProjectMarkOf(*building);
        // A name something else has (a folder made elsewhere) is never marked.
        struct stat there {};
        if (::lstat(buildingName.constData(), &there) == 0)
            continue;
        if (!mark->make(markPath)) {
            // Taken meanwhile, or made and then removed by another instance's cleanup: another name.
            if (errno == EEXIST || errno == EAGAIN)
                continue;
            return fileFailure(folder, errno);
        }
        if (sysMkdir(buildingName.constData(), 0777) == 0)
            return OpResult::ok();
        const int err = errno;
        sysUnlink(QFile::encodeName(markPath).constData());
        mark->release();
        if (err != EEXIST)
            return fileFailure(folder, err);
    }
    return fileFailure(folder, EEXIST);
}

// The build folder and then its mark go: the folder is never left without it.
void discardBuild(const QString& building)
{
    discard(building);
    if (!QFileInfo::exists(building))
        sysUnlink(QFile::encodeName(newProjectMarkOf(building)).constData());
}

// Everything of the filled project on the disk, then its name, then the mark goes.
OpResult commitBuiltProject(const QString& building, const QString& folder)
{
    const int fd = sysOpen(QFile::encodeName(building).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return fileFailure(folder, errno);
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
    // A mark left by a crash here stands beside no folder: the next cleanup takes it.
    sysUnlink(QFile::encodeName(newProjectMarkOf(building)).constData());
    return OpResult::ok();
}

} // namespace

void removeUnfinishedProjects(const QString& projectsDir)
{
    if (projectsDir.trimmed().isEmpty())
        return;
    const QDir dir(projectsDir);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks)) {
        if (!isNewProjectMarkName(name))
            continue;
        // A build under way in another instance holds its mark: it stays.
        BuildMark held;
        const QString mark = dir.filePath(name);
        if (!held.take(mark))
            continue;
        const QString building = newProjectFolderOfMark(mark);
        const auto isFolder = [&building] {
            const QFileInfo folder(building);
            return folder.isDir() && !folder.isSymLink();
        };
        if (isFolder())
            discard(building);
        // Best effort: a folder that could not go wholly keeps its mark for the next time.
        if (!isFolder())
            sysUnlink(QFile::encodeName(mark).constData());
    }
}

ProjectCreation createProject(const QString& projectsDir, const QString& name, const ProjectFill& fill)
{
    ProjectCreation c = checkName(projectsDir, name);
    if (!c.ok())
        return c;
    removeUnfinishedProjects(projectsDir);
    QString building;
    BuildMark mark;
    if (const OpResult made = makeBuildingFolder(projectsDir, c.folder, &building, &mark); !made) {
        c.failedAt = ProjectCreation::Step::Folder;
        c.result = made;
        return c;
    }
    c.result = fill ? fill(building, c.folder) : OpResult::ok();
    if (!c.result.isOk()) {
        c.failedAt = ProjectCreation::Step::Fill;
        discardBuild(building);
        return c;
    }
    c.result = commitBuiltProject(building, c.folder);
    if (!c.result.isOk()) {
        c.failedAt = ProjectCreation::Step::Commit;
        discardBuild(building);
    }
    return c;
}
