// Cost of writing a project onto a card, against copying the same files with
// cp and then running sync. Goal: the card write costs at most 1.1 times
// the cp + sync ("ratio" counter).
//
// The project is made at start in a temporary folder (TMPDIR, else /tmp;
// point TMPDIR at the disk to measure): 500 files of 2 MiB of random bytes
// (about 1 GB) named by a playlist of 500 rows, its parameter files and
// database. Each iteration writes the project into an empty folder standing
// in for the card (plan, copies, flush) and copies the 500 files with one cp
// into another empty folder followed by sync, alternating which goes first.
// Nothing made here is kept.

#include "playerconfig/card/CardPlan.h"
#include "playerconfig/card/CardWrite.h"
#include "projects/ProjectDatabase.h"
#include "shell/PlayerTypesAndModes.h"
#include "tests/support/TestFiles.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

namespace {

constexpr int kFiles = 500;
constexpr qint64 kFileSize = 2 << 20;

class Project {
public:
    Project()
    {
        if (!m_dir.isValid()) {
            m_error = "no temporary folder";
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
    QString target(const char* name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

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

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tirk-card-bench-XXXXXX")};
    std::string m_error;
};

using Clock = std::chrono::steady_clock;

bool WriteCard(const Project& p)
{
    CardWriteInput input;
    input.projectFolder = p.project();
    input.cardRoot = p.target("card") + QLatin1Char('/');
    input.playerMode = PlayerMode::PlaylistsByInput;
    const CardPlan plan = buildCardPlan(input, cardSpace(input.cardRoot));
    return plan.ok() && plan.fileCount == kFiles + 3 && writeCardPlan(plan).isOk();
}

bool CopyAndSync(const Project& p)
{
    const std::string command = "cp -t '" + p.target("cp").toStdString() + "' -- '" + p.music().toStdString() +
                                "'/* && sync";
    return std::system(command.c_str()) == 0;
}

void BM_CardWriteOverCpAndSync(benchmark::State& state)
{
    static const Project project;
    if (!project.error().empty()) {
        state.SkipWithError(project.error().c_str());
        return;
    }
    Clock::duration card{}, cp{};
    bool cardFirst = true;
    for (auto _ : state) {
        state.PauseTiming();
        project.empty(project.target("card"));
        project.empty(project.target("cp"));
        state.ResumeTiming();
        const auto timeCard = [&] {
            const auto t = Clock::now();
            if (!WriteCard(project))
                state.SkipWithError("the card write failed");
            card += Clock::now() - t;
        };
        const auto timeCp = [&] {
            const auto t = Clock::now();
            if (!CopyAndSync(project))
                state.SkipWithError("cp or sync failed");
            cp += Clock::now() - t;
        };
        if (cardFirst) {
            timeCard();
            timeCp();
        } else {
            timeCp();
            timeCard();
        }
        cardFirst = !cardFirst;
    }
    const auto seconds = [&](Clock::duration d) {
        return std::chrono::duration<double>(d).count() / static_cast<double>(state.iterations());
    };
    state.counters["card_s"] = seconds(card);
    state.counters["cp_sync_s"] = seconds(cp);
    state.counters["ratio"] = std::chrono::duration<double>(card) / std::chrono::duration<double>(cp);
    project.empty(project.target("card"));
    project.empty(project.target("cp"));
}
BENCHMARK(BM_CardWriteOverCpAndSync)->Unit(benchmark::kSecond)->Iterations(6)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
