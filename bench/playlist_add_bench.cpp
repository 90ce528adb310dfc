// Cost of adding a folder of 500 MP3 files to a playlist (every header read
// and judged, the rows stored in the working copy, the playlist read back for
// the grid) against reading the same 500 files with the MP3 reader alone, both
// timed in the same run. Goal: the add costs at most 2 times the reader
// ("ratio" counter).
//
// BM_AddFolderOverReader: a folder of 500 files the editors accept, linked to
// the files of the benchmarks' corpus (bench/Mp3Corpus.h; the accepted ones in
// name order, again from the first when they run out), so every file becomes
// a row. BM_AddFolderOverReaderBareHeaders: 500 files of 64 KiB that hold a
// frame header at their start and nothing the reader looks at after it, the
// cheapest files to read, so the work of the add weighs most.

#include "bench/LargeOverSmall.h"
#include "bench/Mp3Corpus.h"
#include "playlists/PlaylistEditing.h"
#include "projects/ProjectDatabase.h"
#include "shell/Mp3Acceptance.h"
#include "shell/mp3info/Mp3Info.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

namespace {

constexpr int kFiles = kMaxPlaylistEntries;

enum class Files { Corpus, BareHeaders };

class Setup {
public:
    explicit Setup(Files files)
    {
        if (!m_dir.isValid()) {
            m_error = "no temporary folder";
            return;
        }
        m_music = m_dir.filePath(QStringLiteral("music"));
        QDir().mkpath(m_music);
        m_error = files == Files::Corpus ? linkCorpus() : writeBareHeaders();
        if (!m_error.empty())
            return;
        const QString db = m_dir.filePath(QStringLiteral("tmpPlaylist.mdb"));
        if (!copyTemplateDatabase(db)) {
            m_error = "build the program first: source.mdb is missing";
            return;
        }
        if (!m_db.open(db) || !m_db.useAsWorkingCopy())
            m_error = "cannot open the working copy";
    }

    const std::string& error() const { return m_error; }
    ProjectDatabase& db() { return m_db; }
    const QList<FileToAdd>& files() const { return m_files; }
    const std::vector<std::string>& paths() const { return m_paths; }

private:
    QString nameOf(int i) const { return QStringLiteral("track %1.mp3").arg(i, 3, 10, QLatin1Char('0')); }

    void listed(const QString& name)
    {
        m_files.append({m_music, name});
        m_paths.push_back(QFile::encodeName(m_music + QLatin1Char('/') + name).toStdString());
    }

    std::string linkCorpus()
    {
        std::vector<std::filesystem::path> corpus, accepted;
        if (std::string error = mp3corpus::Files(&corpus); !error.empty())
            return error;
        for (const auto& f : corpus)
            if (editorsAcceptMp3(LeggiInfoMp3(f)))
                accepted.push_back(f);
        if (accepted.empty())
            return "the corpus holds no file the editors accept";
        for (int i = 0; i < kFiles; ++i) {
            const auto& source = accepted[std::size_t(i) % accepted.size()];
            const std::filesystem::path link = QFile::encodeName(m_music + QLatin1Char('/') + nameOf(i)).toStdString();
            std::error_code ec;
            std::filesystem::create_hard_link(source, link, ec);
            if (ec)
                std::filesystem::copy_file(source, link, ec);
            if (ec)
                return "cannot link the corpus files: " + ec.message();
            listed(nameOf(i));
        }
        return {};
    }

    std::string writeBareHeaders()
    {
        std::mt19937 random(1);
        for (int i = 0; i < kFiles; ++i) {
            QByteArray bytes(64 * 1024, '\0');
            for (char& b : bytes)
                b = char(random() & 0x7F); // no stray frame sync in the filler
            const unsigned char header[] = {0xFF, 0xFB, 0x90, 0x00};
            for (int k = 0; k < 4; ++k)
                bytes[k] = char(header[k]);
            QFile f(m_music + QLatin1Char('/') + nameOf(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return "cannot write the MP3 files";
            listed(nameOf(i));
        }
        return {};
    }

    QTemporaryDir m_dir;
    QString m_music;
    QList<FileToAdd> m_files;
    std::vector<std::string> m_paths;
    ProjectDatabase m_db;
    std::string m_error;
};

int ReadAll(const std::vector<std::string>& paths)
{
    int accepted = 0;
    for (const auto& p : paths) {
        const Mp3InfoRecord r = LeggiInfoMp3(p);
        benchmark::DoNotOptimize(r);
        accepted += editorsAcceptMp3(r);
    }
    return accepted;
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
void AddFolderOverReader(benchmark::State& state, Setup& s)
{
    if (!s.error().empty()) {
        state.SkipWithError(s.error().c_str());
        return;
    }
    if (ReadAll(s.paths()) != kFiles) {
        state.SkipWithError("not every file is one the editors accept");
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

void BM_AddFolderOverReader(benchmark::State& state)
{
    static Setup setup(Files::Corpus);
    AddFolderOverReader(state, setup);
}
BENCHMARK(BM_AddFolderOverReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_AddFolderOverReaderBareHeaders(benchmark::State& state)
{
    static Setup setup(Files::BareHeaders);
    AddFolderOverReader(state, setup);
}
BENCHMARK(BM_AddFolderOverReaderBareHeaders)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
