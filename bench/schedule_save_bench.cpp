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
//
// Goal: a save with Yes that gathers 1,000 files of 64 KiB (125 segments of 8
// spots, each its own file) costs at most 1.5 times cp -r + sync -f of the
// same files, medians of 5 rounds that alternate which goes first.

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

    bool prepareGathering()
    {
        return writeGatherMusic(QStringLiteral("big")) &&
               makeSchedule(kGatheredFiles / 8, QStringLiteral("gather.mdb"), gatherMusic(), QStringLiteral("big"));
    }
    Clock::duration saveGathering() { return save(QStringLiteral("gather.mdb"), true); }

private:
    bool makeSchedule(int segments, const QString& name, const QString& folder = {},
                      const QString& prefix = QStringLiteral("spot"))
    {
        ProjectDatabase db;
        if (!newDatabase(name, db))
            return false;
        ScheduleStore store(db, 0);
        int next = 0;
        for (int s = 0; s < segments; ++s) {
            qint64 id = 0;
            if (!store.insertSegment(QTime(s / 60, s % 60), &id))
                return false;
            // Slots filled out of order, so the renumbering has work to do.
            for (int pos = 8; pos >= 1; --pos) {
                if (!db.insertRow(DbTable::List, {{QStringLiteral("Pos"), pos * 2},
                                                  {QStringLiteral("FileName"), prefix + QString::number(next++) + QStringLiteral(".mp3")},
                                                  {QStringLiteral("FilePath"), folder.isEmpty() ? music() : folder},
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

void BM_ScheduleSaveGatherOverCopy(benchmark::State& state)
{
    timeGatherOverCopy<Bench>(state, "the gathered files could not be prepared");
}
BENCHMARK(BM_ScheduleSaveGatherOverCopy)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
