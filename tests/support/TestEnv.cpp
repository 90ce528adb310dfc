/*
 * Gives each test fresh surroundings: the fixture's SetUp makes a temporary program folder, resets
 * the program state, installs a new fake platform and clears injected faults, and its TearDown
 * clears the faults again, runs the steps registered with addAfterEachTest and removes the folder.
 * fake() reaches whichever fake resetFake installed last through a global pointer. The other
 * functions keep Qt's settings out of the home folder, tell whether the process runs as root, and
 * make chosen renames fail.
 */
#include "tests/support/TestEnv.h"
#include "projects/WorkingCopy.h"
#include "shell/FileCopy.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "shell/SystemCalls.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <unistd.h>

namespace {
// Only a handle: ownership of the fake goes to installPlatform.
FakePlatform* g_fake = nullptr;

// A function-local static, so the list exists on first use whatever order static objects start in;
// steps pile up for the whole executable and are never taken off.
QList<std::function<void()>>& afterEachTest()
{
    static QList<std::function<void()>> steps;
    return steps;
}
} // namespace

void addAfterEachTest(std::function<void()> step) { afterEachTest() << std::move(step); }

// Valid only once resetFake has run; before that g_fake is null.
FakePlatform& fake() { return *g_fake; }

FakePlatform& resetFake()
{
    auto p = std::make_unique<FakePlatform>();
    // The pointer is taken before the move, since p is empty afterwards.
    g_fake = p.get();
    installPlatform(std::move(p));
    return *g_fake;
}

bool runningAsRoot() { return ::geteuid() == 0; }

void keepQtSettingsOutOfHome()
{
    QStandardPaths::setTestModeEnabled(true);
    // Static, so the folder lasts until the process ends and every later QSettings finds its path;
    // a second call makes no new folder.
    static const QTemporaryDir folder;
    if (!folder.isValid())
        return; // the test mode alone still keeps the settings away from the user's own
    // Both formats in both scopes, so no QSettings combination keeps its default location.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (const QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, folder.path());
}

void failRenamesOnto(const QByteArray& suffix, int errorNumber)
{
    // For example, suffix ".ini" and EXDEV: a rename onto "a/b.ini" gets EXDEV, one onto
    // "b.ini.tmp" and every other call get 0.
    setSystemCallHookForTests([suffix, errorNumber](SystemCall call, const QByteArray& path) {
        return call == SystemCall::Rename && path.endsWith(suffix) ? errorNumber : 0;
    });
}

namespace {
// A fault a test injects into a write, a copy or a commit never outlives it.
void clearFaults()
{
    // Empty functions take each hook away.
    setWriteFaultForTests({});
    setCopyFaultForTests({});
    setSystemCallHookForTests({});
    setShortWriteHookForTests({});
}
} // namespace

void ProgramFolderTest::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // On failure ASSERT_TRUE leaves SetUp, so the steps below do not run.
    ASSERT_TRUE(m_dir->isValid());
    resetStateForTests();
    m_fake = &resetFake();
    setProgramFolderForTests(m_dir->path());
    clearFaults();
}

void ProgramFolderTest::TearDown()
{
    clearFaults(); // before the steps, so unloading a window meets no fault the test left
    for (const auto& step : afterEachTest())
        step();
    // The program folder is let go before its temporary folder is removed.
    setProgramFolderForTests(QString());
    m_dir.reset();
}

QString ProgramFolderTest::path(const QString& rel) const { return m_dir->path() + QLatin1Char('/') + rel; }

void ProgramFolderTest::writeFile(const QString& rel, const QByteArray& bytes) const
{
    const QString p = path(rel);
    QDir().mkpath(QFileInfo(p).path());
    QFile f(p);
    // Truncate, so shorter bytes leave no tail of an earlier file; a failed open ends the helper
    // through ASSERT_TRUE.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ProgramFolderTest::readFile(const QString& rel) const
{
    QFile f(path(rel));
    // A missing or unreadable file gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void ProgramFolderTest::copyResources() const
{
    const QString src = QStringLiteral(TIRK_SOURCE_DIR "/resources");
    QDirIterator it(src, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString rel = QDir(src).relativeFilePath(file);
        // Only the top-level one is skipped: a nested one has a relative path such as
        // "x/CMakeLists.txt" and is copied.
        if (rel == QLatin1String("CMakeLists.txt"))
            continue;
        QDir().mkpath(QFileInfo(path(rel)).path());
        // QFile::copy does not overwrite, so a file already there stays as it is.
        QFile::copy(file, path(rel));
    }
    // source.mdb is built, not stored: take it from the built program folder when present.
    const QString built = QStringLiteral(TIRK_PROGRAM_DIR "/source.mdb");
    // When it is absent nothing is copied and nothing is reported.
    if (QFileInfo::exists(built))
        QFile::copy(built, path(QStringLiteral("source.mdb")));
}
