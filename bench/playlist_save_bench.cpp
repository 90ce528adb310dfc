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

#include "bench/LargeOverSmall.h"
#include "playlists/PlaylistSave.h"
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPlaylists = 7;

class Bench {
public:
    Bench()
    {
        setProgramFolderForTests(QStringLiteral(TIRK_PROGRAM_DIR));
        state().settings.FileLingua = QStringLiteral(TIRK_PROGRAM_DIR "/Language/English.lan");
        QDir().mkpath(music());
        const QByteArray bytes(4096, 'm');
        for (int i = 0; i < kPlaylists * 500 / 2; ++i) {
            QFile f(music() + QStringLiteral("song%1.mp3").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
        m_ok = makePlaylists(50, QStringLiteral("small.mdb")) && makePlaylists(500, QStringLiteral("large.mdb"));
    }
    bool ok() const { return m_ok; }

    // One save of the playlists held in `prepared`; the time of the save alone.
    Clock::duration save(const QString& prepared, bool gather)
    {
        const QString project = m_dir.path() + QStringLiteral("/Project");
        QDir(project).removeRecursively();
        QDir().mkpath(project);
        QFile::copy(m_dir.path() + QLatin1Char('/') + prepared, project + QLatin1Char('/') + kPlaylistDatabase);
        const WorkingCopy wc(project, EditorDatabase::Playlist);
        ProjectDatabase db;
        if (!wc.make() || !db.open(wc.path()))
            return {};
        PlaylistSaveHooks hooks;
        hooks.askGather = [gather] { return gather; };
        const auto start = Clock::now();
        const PlaylistSaveResult r = savePlaylists(db, project, {5, true, 1}, hooks);
        const auto took = Clock::now() - start;
        if (!r.isOk())
            m_ok = false;
        return took;
    }

private:
    QString music() const { return m_dir.path() + QStringLiteral("/Music/"); }

    bool makePlaylists(int entries, const QString& name)
    {
        const QString file = m_dir.path() + QLatin1Char('/') + name;
        if (!QFile::copy(QStringLiteral(TIRK_PROGRAM_DIR "/source.mdb"), file))
            return false;
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
        ProjectDatabase db;
        if (!db.open(file))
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

    QTemporaryDir m_dir;
    bool m_ok = false;
};

void BM_PlaylistSaveLargeOverSmall(benchmark::State& state)
{
    timeSaveLargeOverSmall<Bench>(state, "the playlists could not be prepared");
}
BENCHMARK(BM_PlaylistSaveLargeOverSmall)->ArgName("gather")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

BENCHMARK_MAIN();
