// Cost of a schedule save against the size of the schedule.
// Goal: saving 60 segments of 8 spots costs at most 12 times saving a tenth
// of that, 6 segments of 8 spots ("ratio" counter), measured in the same run.
//
// Each save is the whole save of the editor: report, renumbering, card names,
// PALIN.TXT and the commit of the working copy; with the argument 1 the user
// also answers Yes to the copy question, so every spot's MP3 file (distinct
// 4 KiB files) is gathered into the project folder. The project is made
// afresh before each save, outside the timed part.

#include "bench/LargeOverSmall.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "schedules/ScheduleSave.h"
#include "schedules/ScheduleStore.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTime>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

class Bench {
public:
    Bench()
    {
        setProgramFolderForTests(m_dir.path());
        QDir().mkpath(m_dir.path() + QStringLiteral("/Music"));
        const QByteArray bytes(4096, 'm');
        for (int i = 0; i < 480; ++i) {
            QFile f(music() + QStringLiteral("spot%1.mp3").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        m_ok = makeSchedule(6, QStringLiteral("small.mdb")) && makeSchedule(60, QStringLiteral("large.mdb"));
    }
    bool ok() const { return m_ok; }

    // One save of the schedule held in `prepared`; the time of the save alone.
    Clock::duration save(const QString& prepared, bool gather)
    {
        const QString project = m_dir.path() + QStringLiteral("/Project");
        QDir(project).removeRecursively();
        QDir().mkpath(project);
        QFile::copy(m_dir.path() + QLatin1Char('/') + prepared, project + QLatin1Char('/') + kSchedulerDatabase);
        state().project.PercorsoProgetto = project;
        WorkingCopy wc(project, EditorDatabase::Scheduler);
        ProjectDatabase db;
        if (!wc.make() || !db.open(wc.path()))
            return {};
        const ScheduleSaveRequest request{project, QStringLiteral("Schedule"), QStringLiteral("Segment"),
                                          [gather] { return gather; }};
        const auto start = Clock::now();
        const OpResult r = saveSchedule(db, wc, request, {}, nullptr);
        const auto took = Clock::now() - start;
        if (!r)
            m_ok = false;
        return took;
    }

private:
    QString music() const { return m_dir.path() + QStringLiteral("/Music/"); }

    bool makeSchedule(int segments, const QString& name)
    {
        const QString file = m_dir.path() + QLatin1Char('/') + name;
        if (!QFile::copy(QStringLiteral(TIRK_PROGRAM_DIR "/source.mdb"), file))
            return false;
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        ProjectDatabase db;
        if (!db.open(file))
            return false;
        ScheduleStore store(db, 0);
        int next = 0;
        for (int s = 0; s < segments; ++s) {
            qint64 id = 0;
            if (!store.insertSegment(QTime(0, s % 60), &id))
                return false;
            // Slots filled out of order, so the renumbering has work to do.
            for (int pos = 8; pos >= 1; --pos) {
                if (!db.insertRow(DbTable::List, {{QStringLiteral("Pos"), pos * 2},
                                                  {QStringLiteral("FileName"), QStringLiteral("spot%1.mp3").arg(next++)},
                                                  {QStringLiteral("FilePath"), music()},
                                                  {QStringLiteral("NPlaylist"), 0},
                                                  {QStringLiteral("IDSched"), id}}))
                    return false;
            }
        }
        return true;
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
};

void BM_ScheduleSaveLargeOverSmall(benchmark::State& state)
{
    timeSaveLargeOverSmall<Bench>(state, "the schedules could not be prepared");
}
BENCHMARK(BM_ScheduleSaveLargeOverSmall)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
