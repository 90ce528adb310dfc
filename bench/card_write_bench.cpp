// Cost of writing a project onto a card, against copying the same files with
// cp -r and then flushing the card's file system with sync -f on the copy's
// folder (not a global sync, which would also wait for other programs'
// writes). Goal: the card write costs at most 1.1 times the cp -r + sync -f
// ("ratio" counter: the median of the rounds' ratios).
//
// The project is made at start in a temporary folder (TMPDIR, else /tmp):
// 500 files of 2 MiB (about 1 GB), each a run of MPEG-1 Layer III frames
// (128 kbit/s, 44100 Hz) with random bytes as their audio, named by a
// playlist of 500 rows, its parameter files and database. The card is a
// temporary folder in TIRK_CARD_BENCH_DIR (default the temporary folder):
// point it at a mounted card or file system image to measure a write across
// file systems, as a real card write always is. Each of the nine rounds
// writes the project into an empty card folder (plan, copies, flush) and
// copies the folder of the 500 files with one cp -r into another empty
// folder there followed by sync -f on it, alternating which goes first.
// Nothing made here is kept.
//
// On a FUSE card the comparison flatters cp: sync -f reaches no device
// there, while the card write ends with a sync() that does.

#include "playerconfig/card/CardPlan.h"
#include "playerconfig/card/CardWrite.h"
#include "projects/ProjectDatabase.h"
#include "shell/PlayerTypesAndModes.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 500;
constexpr qint64 kFileSize = 2 << 20;
constexpr int kRounds = 9;
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding: 418-byte frames.
constexpr char kFrameHeader[] = "\xFF\xFB\x90\x40";
constexpr qint64 kFrameLength = 418;

class Project {
public:
    Project()
    {
        if (!m_dir.isValid() || !m_cards.isValid()) {
            m_error = "no temporary folder (or TIRK_CARD_BENCH_DIR cannot be written)";
            return;
        }
        QDir().mkpath(music());
        QDir().mkpath(project());
        std::mt19937_64 random(42);
        QByteArray bytes(kFileSize, Qt::Uninitialized);
        for (int i = 0; i < kFiles; ++i) {
            auto* words = reinterpret_cast<quint64*>(bytes.data());
            for (qint64 k = 0; k < kFileSize / 8; ++k)
                words[k] = random();
            // The card takes a row's file only when it reads as MPEG audio.
            for (qint64 at = 0; at + 4 <= kFileSize; at += kFrameLength)
                bytes.replace(at, 4, kFrameHeader, 4);
            QFile f(music() + QStringLiteral("/track %1.mp3").arg(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != kFileSize) {
                m_error = "the music files could not be written";
                return;
            }
        }
        write(QStringLiteral("Config.txt"), "[Config]\r\nVOLU=20\r\n");
        write(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Bench\r\nPlayerMode=5\r\n");
        const QString database = project() + QStringLiteral("/playlist.mdb");
        if (!copyTemplateDatabase(database)) {
            m_error = "source.mdb is missing: build the program first";
            return;
        }
        ProjectDatabase db;
        QList<QVariantList> rows;
        for (int i = 0; i < kFiles; ++i)
            rows.append({i + 1, QStringLiteral("track %1.mp3").arg(i), music() + QLatin1Char('/'),
                         QStringLiteral("P01-%1.mp3").arg(i + 1, 3, 10, QLatin1Char('0'))});
        if (!db.open(database) ||
            !db.executeForEach(QStringLiteral("INSERT INTO [List] ([Pos],[FileName],[FilePath],[Alias],[NPlaylist]) "
                                              "VALUES (?,?,?,?,1)"),
                               rows))
            m_error = "the playlist database could not be filled";
        std::system("sync");
    }

    const std::string& error() const { return m_error; }
    QString music() const { return m_dir.path() + QStringLiteral("/music"); }
    QString project() const { return m_dir.path() + QStringLiteral("/project"); }
    QString target(const char* name) const { return m_cards.path() + QLatin1Char('/') + QLatin1String(name); }

    // An empty folder, its old content gone and flushed before any timing.
    void empty(const QString& folder) const
    {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        std::system("sync");
    }

private:
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(project() + QLatin1Char('/') + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }

    static QString cardFolder()
    {
        const QString chosen = qEnvironmentVariable("TIRK_CARD_BENCH_DIR");
        return chosen.isEmpty() ? QDir::tempPath() : chosen;
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tirk-card-bench-XXXXXX")};
    QTemporaryDir m_cards{cardFolder() + QStringLiteral("/tirk-card-bench-XXXXXX")};
    std::string m_error;
};

using Clock = std::chrono::steady_clock;

bool WriteCard(const Project& p)
{
    CardWriteInput input;
    input.projectFolder = p.project();
    input.cardRoot = p.target("card") + QLatin1Char('/');
    input.playerType = PlayerType::Tirk;
    input.playerMode = PlayerMode::PlaylistsByInput;
    const CardPlan plan = buildCardPlan(input, cardSpace(input.cardRoot));
    return plan.ok() && plan.fileCount == kFiles + 3 && writeCardPlan(plan).isOk();
}

bool CopyAndSync(const Project& p)
{
    const std::string folder = p.target("cp").toStdString();
    const std::string command = "cp -r -- '" + p.music().toStdString() + "/.' '" + folder + "' && sync -f '" +
                                folder + "'";
    return std::system(command.c_str()) == 0;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_CardWriteOverCpAndSyncF(benchmark::State& state)
{
    static const Project project;
    if (!project.error().empty()) {
        state.SkipWithError(project.error().c_str());
        return;
    }
    std::vector<double> card, cp, ratio;
    bool cardFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        project.empty(project.target("card"));
        project.empty(project.target("cp"));
        state.ResumeTiming();
        double cardSeconds = 0, cpSeconds = 0;
        const auto timeCard = [&] {
            const auto t = Clock::now();
            const bool ok = WriteCard(project);
            cardSeconds = std::chrono::duration<double>(Clock::now() - t).count();
            return ok;
        };
        const auto timeCp = [&] {
            const auto t = Clock::now();
            const bool ok = CopyAndSync(project);
            cpSeconds = std::chrono::duration<double>(Clock::now() - t).count();
            return ok;
        };
        if (!(cardFirst ? timeCard() && timeCp() : timeCp() && timeCard())) {
            state.SkipWithError("the card write, cp -r or sync -f failed");
            break;
        }
        cardFirst = !cardFirst;
        card.push_back(cardSeconds);
        cp.push_back(cpSeconds);
        ratio.push_back(cardSeconds / cpSeconds);
    }
    // Medians: a shared machine's noise hits single rounds.
    state.counters["card_s"] = median(card);
    state.counters["cp_r_sync_f_s"] = median(cp);
    state.counters["ratio"] = median(ratio);
    project.empty(project.target("card"));
    project.empty(project.target("cp"));
}
BENCHMARK(BM_CardWriteOverCpAndSyncF)->Unit(benchmark::kSecond)->Iterations(kRounds)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
