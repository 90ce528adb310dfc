// Cost of a playlist save against the size of the playlists.
// Goal: saving 7 playlists of 500 entries costs at most 12 times saving 350
// entries (7 playlists of 50), measured in the same run ("ratio" counter).
//
// Each save is the whole save of the editor over its working copy: the
// renumbering (positions left with gaps), Playlist.htm, the card names (every
// file twice, so half the rows share a name), the device lists of one list
// per playlist and the commit. With the argument 1 the user also answers Yes
// to the copy question, so every distinct MP3 file (4 KiB each) is gathered
// into the project folder. The project is made afresh before each save,
// outside the timed part.
//
// Goal: the large save with Yes into a project folder that already holds
// 1,750 other files costs at most 1.5 times the same save into an empty one.
//
// Goal: a save with Yes that gathers 1,000 files of 64 KiB (two playlists of
// 500 entries, each its own file) costs at most 1.5 times cp -r + sync -f of
// the same files, medians of 5 rounds that alternate which goes first.

#include "bench/EditorSaveBench.h"
#include "playlists/PlaylistSave.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

namespace {

constexpr int kPlaylists = 7;

class Bench : public EditorSaveBench {
public:
    Bench()
    {
        setProgramFolderForTests(QStringLiteral(TIRK_PROGRAM_DIR));
        state().settings.FileLingua = QStringLiteral(TIRK_PROGRAM_DIR "/Language/English.lan");
        writeMusic(QStringLiteral("song"), kPlaylists * 500 / 2);
        m_ok = makePlaylists(50, QStringLiteral("small.mdb")) && makePlaylists(500, QStringLiteral("large.mdb"));
    }

    // One save of the playlists held in `prepared`; the time of the save alone.
    Clock::duration save(const QString& prepared, bool gather, int otherFiles = 0)
    {
        const WorkingCopy wc(project(), EditorDatabase::Playlist);
        ProjectDatabase db;
        if (!openEditor(prepared, wc, db, otherFiles))
            return {};
        EditorSaveHooks hooks;
        hooks.askGather = [gather] { return gather; };
        return timed([&] { return savePlaylists(db, wc, {project(), {5, true, 1, {}}}, hooks).isOk(); });
    }

    bool prepareGathering()
    {
        if (!writeGatherMusic(QStringLiteral("big")))
            return false;
        ProjectDatabase db;
        if (!newDatabase(QStringLiteral("gather.mdb"), db))
            return false;
        QList<QVariantList> rows;
        for (int i = 0; i < kGatheredFiles; ++i)
            rows.append({1 + i / 500, 1 + i % 500, QStringLiteral("big%1.mp3").arg(i), gatherMusic()});
        return db.executeForEach(
                     QStringLiteral("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath]) VALUES (?,?,?,?)"),
                     rows)
            .isOk();
    }
    Clock::duration saveGathering() { return save(QStringLiteral("gather.mdb"), true); }

private:
    bool makePlaylists(int entries, const QString& name)
    {
        ProjectDatabase db;
        if (!newDatabase(name, db))
            return false;
        QList<QVariantList> rows;
        int next = 0;
        for (int playlist = 1; playlist <= kPlaylists; ++playlist) {
            for (int pos = 1; pos <= entries; ++pos) {
                const int song = (next++) / 2; // every file twice in a row
                rows.append({playlist, pos * 3, QStringLiteral("song%1.mp3").arg(song), music()});
            }
        }
        return db.executeForEach(
                     QStringLiteral("INSERT INTO [List] ([NPlaylist],[Pos],[FileName],[FilePath]) VALUES (?,?,?,?)"),
                     rows)
            .isOk();
    }
};

void BM_PlaylistSaveLargeOverSmall(benchmark::State& state)
{
    timeSaveLargeOverSmall<Bench>(state, "the playlists could not be prepared");
}
BENCHMARK(BM_PlaylistSaveLargeOverSmall)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PlaylistSaveCrowdedOverEmpty(benchmark::State& state)
{
    timeSaveCrowdedOverEmpty<Bench>(state, "the playlists could not be prepared");
}
BENCHMARK(BM_PlaylistSaveCrowdedOverEmpty)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_PlaylistSaveGatherOverCopy(benchmark::State& state)
{
    timeGatherOverCopy<Bench>(state, "the gathered files could not be prepared");
}
BENCHMARK(BM_PlaylistSaveGatherOverCopy)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
