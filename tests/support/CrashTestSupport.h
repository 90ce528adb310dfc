#pragma once
#include "projects/ProjectDatabase.h"
#include "projects/RowFile.h"
#include "projects/RowSet.h"
#include "shell/SystemCalls.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMap>
#include <QStringList>

#include <chrono>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// Work run in a child process and ended there as a crash would end it, and
// what the crash tests of the saves and of the card import check afterwards.

inline constexpr int kChildStopped = 77;

// A file of a project folder as it compares between runs: the folder list
// with its identities blanked, since each run makes its own.
inline QByteArray comparableBytes(const QString& name, const QByteArray& bytes)
{
    if (name.compare(kProjectFoldersFile, Qt::CaseInsensitive) != 0)
        return bytes;
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines)
        if (line.startsWith("Identity="))
            line = "Identity=...\r";
    return lines.join('\n');
}

// Runs `work` in a child process and tells how many system calls it made
// through the seam. With `stopAt` > 0 the child ends right before its
// stopAt-th call, as a crash there would end it; `ran` says whether the work
// got to its end.
inline int runInChild(const std::function<void()>& work, int stopAt, bool* ran)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        int calls = 0;
        setSystemCallHookForTests([&calls, stopAt](SystemCall, const QByteArray&) {
            if (++calls == stopAt)
                ::_exit(kChildStopped);
            return 0;
        });
        work();
        const ssize_t sent = ::write(channel[1], &calls, sizeof calls);
        ::_exit(sent == sizeof calls ? 0 : 1);
    }
    ::close(channel[1]);
    int calls = -1;
    if (::read(channel[0], &calls, sizeof calls) != sizeof calls)
        calls = -1;
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    *ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return calls;
}

// Runs `work` in a child process and kills it (SIGKILL) after `delay`;
// true when the kill came before the work's end.
inline bool killChildAfter(const std::function<void()>& work, std::chrono::microseconds delay)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

// A whole run of the work in a child: the system calls it made through the
// seam, how long it took, and whether it got to its end.
struct WholeRun {
    int calls = 0;
    qint64 tookMicroseconds = 0;
    bool ran = false;
};
inline WholeRun runWholeInChild(const std::function<void()>& work)
{
    WholeRun run;
    QElapsedTimer clock;
    clock.start();
    run.calls = runInChild(work, 0, &run.ran);
    run.tookMicroseconds = clock.nsecsElapsed() / 1000;
    return run;
}

// How a crash test ended the work: right before its `index`-th system call,
// or by its `index`-th kill.
struct CrashEnd {
    int index = 0;
    bool kill = false;
};

// Ends `work` in a child right before each system call a whole run of it
// made, then kills it (SIGKILL) at `kills` random moments of the time that
// run took; the environment variable `killsVariable` sets another number of
// kills (many more, by hand). Before each end `arrange` lays the scene out
// afresh, after it `check` looks at what the end left. Stops at the first
// failure, which names the end that led to it.
inline void endAtEveryCallThenKill(const std::function<void()>& work, const WholeRun& whole, const char* killsVariable,
                                   int kills, unsigned seed, const std::function<void()>& arrange,
                                   const std::function<void(const CrashEnd&)>& check)
{
    for (int stopAt = 1; stopAt <= whole.calls; ++stopAt) {
        SCOPED_TRACE(QStringLiteral("ended before system call %1 of %2").arg(stopAt).arg(whole.calls).toStdString());
        arrange();
        bool ran = false;
        runInChild(work, stopAt, &ran);
        EXPECT_FALSE(ran);
        check({stopAt, false});
        if (::testing::Test::HasFailure())
            return;
    }
    if (qEnvironmentVariableIsSet(killsVariable))
        kills = qEnvironmentVariableIntValue(killsVariable);
    std::mt19937 random(seed);
    std::uniform_int_distribution<qint64> moment(0, whole.tookMicroseconds);
    for (int i = 1; i <= kills; ++i) {
        const qint64 at = moment(random);
        SCOPED_TRACE(QStringLiteral("killed after %1 us of %2").arg(at).arg(whole.tookMicroseconds).toStdString());
        arrange();
        killChildAfter(work, std::chrono::microseconds(at));
        check({i, true});
        if (::testing::Test::HasFailure())
            return;
    }
}

// Every row of both tables, one text each, and whether SQLite finds the file sound.
struct DatabaseState {
    QStringList rows;
    bool sound = false;
    bool operator==(const DatabaseState&) const = default;
};

// Opened as the program opens it next (a change cut short by the crash is
// rolled back from its journal then).
inline DatabaseState readDatabase(const QString& file)
{
    DatabaseState out;
    ProjectDatabase db;
    if (!db.open(file))
        return out;
    QVariant verdict;
    out.sound = db.lookup(QStringLiteral("PRAGMA integrity_check"), {}, &verdict).isOk() &&
                verdict.toString() == QLatin1String("ok");
    for (const QString& select : {QStringLiteral("SELECT * FROM [List] ORDER BY [ID]"),
                                  QStringLiteral("SELECT * FROM [HEAD] ORDER BY [ID]")}) {
        RowSet set;
        if (!set.open(db, select))
            return {};
        for (int i = 0; i < set.rowCount(); ++i) {
            QStringList values;
            for (int c = 0; c < set.columnCount(); ++c)
                values << set.value(i, c).toString();
            out.rows << values.join(QLatin1Char('|'));
        }
    }
    return out;
}

// Every file under a folder by relative path with its bytes; the databases
// by their rows, since SQLite may lay the same rows out otherwise, and the
// folder list without the identities, which each run makes afresh.
using Files = QMap<QString, QByteArray>;

inline Files filesUnder(const QString& folder)
{
    Files out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString name = QDir(folder).relativeFilePath(file);
        out.insert(name, name.endsWith(QLatin1String(".mdb")) ? readDatabase(file).rows.join(QLatin1Char('\n')).toUtf8()
                         : comparableBytes(name, bytesOf(file)));
    }
    return out;
}
