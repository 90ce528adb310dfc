// Cost of a schedule save against the size of the schedule.
// Goal: saving 60 segments of 8 spots costs at most 12 times saving a tenth
// of that, 6 segments of 8 spots ("ratio" counter), measured in the same run.
//
// Each save is the whole save of the editor: report, renumbering, card names,
// PALIN.TXT and the commit of the working copy; with the argument 1 the user
// also answers Yes to the copy question, so every spot's MP3 file (distinct
// 4 KiB files) is gathered into the project folder. The project is made
// afresh before each save, outside the timed part.
//
// Goal: the large save with Yes into a project folder that already holds
// 1,750 other files costs at most 1.5 times the same save into an empty one.

#include "bench/EditorSaveBench.h"
#include "schedules/ScheduleSave.h"
#include "schedules/ScheduleStore.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QTime>

namespace {

class Bench : public EditorSaveBench {
public:
    Bench()
    {
        setProgramFolderForTests(m_dir.path());
        writeMusic(QStringLiteral("spot"), 480);
        m_ok = makeSchedule(6, QStringLiteral("small.mdb")) && makeSchedule(60, QStringLiteral("large.mdb"));
    }

    // One save of the schedule held in `prepared`; the time of the save alone.
    Clock::duration save(const QString& prepared, bool gather, int otherFiles = 0)
    {
        state().project.PercorsoProgetto = project();
        const WorkingCopy wc(project(), EditorDatabase::Scheduler);
        ProjectDatabase db;
        if (!openEditor(prepared, wc, db, otherFiles))
            return {};
        const ScheduleSaveRequest request{project(), QStringLiteral("Schedule"), QStringLiteral("Segment")};
        return timed([&] { return saveSchedule(db, wc, request, {{}, [gather] { return gather; }}).isOk(); });
    }

private:
    bool makeSchedule(int segments, const QString& name)
    {
        ProjectDatabase db;
        if (!newDatabase(name, db))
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
};

void BM_ScheduleSaveLargeOverSmall(benchmark::State& state)
{
    timeSaveLargeOverSmall<Bench>(state, "the schedules could not be prepared");
}
BENCHMARK(BM_ScheduleSaveLargeOverSmall)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_ScheduleSaveCrowdedOverEmpty(benchmark::State& state)
{
    timeSaveCrowdedOverEmpty<Bench>(state, "the schedules could not be prepared");
}
BENCHMARK(BM_ScheduleSaveCrowdedOverEmpty)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
