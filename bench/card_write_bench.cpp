// Cost of writing a project onto a card, against copying the same files with
// cp -r and then flushing the card's file system with sync -f on the copy's
// folder (not a global sync, which would also wait for other programs'
// writes). Goal: the card write costs at most 1.1 times the cp -r + sync -f
// ("ratio" counter: the median of the rounds' ratios), for many small files
// (500 of 64 KiB, where the cost per file shows) and for large ones (500 of
// 2 MiB, about 1 GB, where the cost per byte shows).
//
// A project is made at its benchmark's start in a temporary folder (TMPDIR,
// else /tmp): its files, each a run of MPEG-1 Layer III frames (128 kbit/s,
// 44100 Hz) with random bytes as their audio, named by a playlist of 500
// rows, its parameter files and database. The card is a temporary folder in
// TIRK_CARD_BENCH_DIR (default the temporary folder): point it at a mounted
// card or file system image to measure a write across file systems, as a real
// card write always is. Each of the nine rounds writes the project into an
// empty card folder (plan, copies, flush) and copies the folder of the files
// with one cp -r into another empty folder there followed by sync -f on it,
// alternating which goes first. Nothing made here is kept.
//
// The plan alone is timed too (BM_CardPlan: the 500 rows checked against the
// project and an empty card, nothing written), with the language file in use
// as the program has it, since the plan's texts come from it. Goal: at most
// 30 microseconds a row.
//
// On a FUSE card the comparison flatters cp: sync -f reaches no device
// there, while the card write ends with a sync() that does.

#include "playerconfig/card/CardPlan.h"
#include "playerconfig/card/CardWrite.h"
#include "projects/ProjectDatabase.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 500;
constexpr qint64 kSmallFile = 64 << 10;
constexpr qint64 kLargeFile = 2 << 20;
constexpr int kRounds = 9;
// MPEG-1 Layer III, 128 kbit/s, 44100 Hz, no padding: 418-byte frames.
constexpr char kFrameHeader[] = "\xFF\xFB\x90\x40";
constexpr qint64 kFrameLength = 418;

// The program's language file in use, as the program has it after start-up.
void useProgramLanguage()
{
    setProgramFolderForTests(QStringLiteral(TIRK_PROGRAM_DIR));
    state().settings.FileLingua = QStringLiteral(TIRK_PROGRAM_DIR "/Language/English.lan");
}

class Project {
public:
    explicit Project(qint64 fileSize)
    {
        useProgramLanguage();
        if (!m_dir.isValid() || !m_cards.isValid()) {
            m_error = "no temporary folder (or TIRK_CARD_BENCH_DIR cannot be written)";
            return;
        }
        QDir().mkpath(music());
        QDir().mkpath(project());
        std::mt19937_64 random(42);
        QByteArray bytes(fileSize, Qt::Uninitialized);
        for (int i = 0; i < kFiles; ++i) {
            auto* words = reinterpret_cast<quint64*>(bytes.data());
            for (qint64 k = 0; k < fileSize / 8; ++k)
                words[k] = random();
            // The card takes a row's file only when it reads as MPEG audio.
            for (qint64 at = 0; at + 4 <= fileSize; at += kFrameLength)
                bytes.replace(at, 4, kFrameHeader, 4);
            QFile f(music() + QStringLiteral("/track %1.mp3").arg(i));
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != fileSize) {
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

    CardWriteInput input() const
    {
        CardWriteInput in;
        in.projectFolder = project();
        in.cardRoot = target("card") + QLatin1Char('/');
        in.playerType = PlayerType::Tirk;
        in.playerMode = PlayerMode::PlaylistsByInput;
        return in;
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

// Each project is made once, when a benchmark first needs it.
const Project& projectOf(qint64 fileSize)
{
    static std::unique_ptr<Project> small, large;
    std::unique_ptr<Project>& made = fileSize == kSmallFile ? small : large;
    if (!made)
        made = std::make_unique<Project>(fileSize);
    return *made;
}

using Clock = std::chrono::steady_clock;

bool WriteCard(const Project& p)
{
    const CardWriteInput input = p.input();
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

// Argument: the size of each of the 500 files.
void BM_CardWriteOverCpAndSyncF(benchmark::State& state)
{
    const Project& project = projectOf(state.range(0));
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
    project.empty(project.target("card"));
    project.empty(project.target("cp"));
    if (card.empty())
        return; // skipped with its reason (a card without room for both copies, say)
    // Medians: a shared machine's noise hits single rounds.
    state.counters["card_s"] = median(card);
    state.counters["cp_r_sync_f_s"] = median(cp);
    state.counters["ratio"] = median(ratio);
}
BENCHMARK(BM_CardWriteOverCpAndSyncF)
    ->Arg(kSmallFile)
    ->Arg(kLargeFile)
    ->Unit(benchmark::kSecond)
    ->Iterations(kRounds)
    ->UseRealTime();

// The plan of the 500 rows alone, on an empty card: "per_row_s" is the goal's figure.
void BM_CardPlan(benchmark::State& state)
{
    const Project& project = projectOf(kSmallFile);
    if (!project.error().empty()) {
        state.SkipWithError(project.error().c_str());
        return;
    }
    project.empty(project.target("card"));
    const CardWriteInput input = project.input();
    const CardSpace space = cardSpace(input.cardRoot);
    for (auto _ : state) {
        const CardPlan plan = buildCardPlan(input, space);
        if (!plan.ok() || plan.fileCount != kFiles + 3) {
            state.SkipWithError("the plan was refused");
            break;
        }
    }
    // Seconds a row (shown as "28u" for 28 microseconds).
    state.counters["per_row_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kFiles,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CardPlan)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
