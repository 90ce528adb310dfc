// Cost of adding a folder of 500 MP3 files to a playlist (every header read
// and judged, the rows stored in the working copy, the playlist read back for
// the grid) against reading the same 500 files with the MP3 reader alone.
// Goal: the add costs at most 2 times the reader ("ratio" counter).
//
// The folder is made at start: 500 files of 64 KiB, each a constant-bitrate
// frame header followed by bytes that differ from file to file.

#include "bench/LargeOverSmall.h"
#include "playlists/PlaylistEditing.h"
#include "projects/ProjectDatabase.h"
#include "shell/mp3info/Mp3Info.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr int kFiles = kMaxPlaylistEntries;

class Setup {
public:
    Setup()
    {
        if (!m_dir.isValid()) {
            m_error = "no temporary folder";
            return;
        }
        m_music = m_dir.filePath(QStringLiteral("music"));
        QDir().mkpath(m_music);
        std::mt19937 random(1);
        for (int i = 0; i < kFiles; ++i) {
            QByteArray bytes(64 * 1024, '\0');
            for (char& b : bytes)
                b = char(random() & 0x7F); // no stray frame sync in the filler
            const unsigned char header[] = {0xFF, 0xFB, 0x90, 0x00};
            for (int k = 0; k < 4; ++k)
                bytes[k] = char(header[k]);
            const QString name = QStringLiteral("track %1.mp3").arg(i, 3, 10, QLatin1Char('0'));
            QFile f(m_music + QLatin1Char('/') + name);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
                m_error = "cannot write the MP3 files";
                return;
            }
            m_files.append({m_music, name});
            m_paths.push_back(QFile::encodeName(f.fileName()).toStdString());
        }
        const QString db = m_dir.filePath(QStringLiteral("tmpPlaylist.mdb"));
        if (!QFile::copy(QStringLiteral(TIRK_PROGRAM_DIR "/source.mdb"), db)) {
            m_error = "build the program first: source.mdb is missing";
            return;
        }
        QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
        if (!m_db.open(db) || !m_db.useAsWorkingCopy()) {
            m_error = "cannot open the working copy";
        }
    }

    const char* error() const { return m_error; }
    ProjectDatabase& db() { return m_db; }
    const QList<FileToAdd>& files() const { return m_files; }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    QTemporaryDir m_dir;
    QString m_music;
    QList<FileToAdd> m_files;
    std::vector<std::string> m_paths;
    ProjectDatabase m_db;
    const char* m_error = nullptr;
};

Setup& TheSetup()
{
    static Setup setup;
    return setup;
}

int ReadAll(const std::vector<std::string>& paths)
{
    int valid = 0;
    for (const auto& p : paths) {
        const Mp3InfoRecord r = LeggiInfoMp3(p);
        benchmark::DoNotOptimize(r);
        valid += r.Valid;
    }
    return valid;
}

bool AddAll(Setup& s)
{
    CurrentPlaylist playlist(s.db());
    AddOutcome outcome;
    return playlist.load(1) && playlist.addFiles(s.files(), {}, &outcome) && outcome.added == kFiles
           && playlist.count() == kFiles;
}

// The add and the reader in every iteration; emptying the playlist before
// the add is not timed.
void BM_AddFolderOverReader(benchmark::State& state)
{
    Setup& s = TheSetup();
    if (s.error()) {
        state.SkipWithError(s.error());
        return;
    }
    if (ReadAll(s.paths()) != kFiles) {
        state.SkipWithError("not every file gave a valid record");
        return;
    }
    bool ok = true;
    timeLargeOverSmall(
        state,
        [&](bool add) {
            using Clock = std::chrono::steady_clock;
            if (!add) {
                const auto t = Clock::now();
                ReadAll(s.paths());
                return Clock::now() - t;
            }
            ok = ok && s.db().execute(QStringLiteral("DELETE FROM [List]")).isOk();
            const auto t = Clock::now();
            ok = AddAll(s) && ok;
            return Clock::now() - t;
        },
        "add", "reader");
    if (!ok)
        state.SkipWithError("the add did not store every file");
}
BENCHMARK(BM_AddFolderOverReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
