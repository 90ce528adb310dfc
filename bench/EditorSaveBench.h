#pragma once
// What the editors' save benchmarks share: a temporary folder holding small
// MP3 files and the prepared databases "small.mdb" and "large.mdb", a project
// folder made afresh before each save (empty, or already holding other
// files), and the timing of the two sizes and of the two project folders;
// and a save gathering kGatheredFiles files of 64 KiB timed against copying
// the same files with cp -r and sync -f.

#include "bench/LargeOverSmall.h"
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

// The files a gathering save copies against cp -r (see timeGatherOverCopy).
inline constexpr int kGatheredFiles = 1000;
inline constexpr int kGatheredFileSize = 64 * 1024;

class EditorSaveBench {
public:
    using Clock = std::chrono::steady_clock;

    bool ok() const { return m_ok; }
    // Old rounds' folders are moved aside instead of removed (see clearAway).
    void keepOldRounds() { m_keepRounds = true; }

    // The baseline of a gathering: cp -r of gatherMusic() into a fresh folder
    // of the same file system, then sync -f of that folder.
    Clock::duration timedCopy()
    {
        const QString copy = m_dir.path() + QStringLiteral("/Copy");
        clearAway(copy);
        settle();
        const auto start = Clock::now();
        const bool copied =
            QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), gatherMusic(), copy}) == 0 &&
            QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), copy}) == 0;
        const auto took = Clock::now() - start;
        if (!copied)
            m_ok = false;
        return took;
    }

protected:
    QString music() const { return m_dir.path() + QStringLiteral("/Music/"); }
    QString project() const { return m_dir.path() + QStringLiteral("/Project"); }

    // `count` MP3 files of about 4 KiB "<prefix>0.mp3", ... in music().
    void writeMusic(const QString& prefix, int count) const
    {
        QDir().mkpath(music());
        const QByteArray bytes = mp3files::mpeg1(10);
        for (int i = 0; i < count; ++i) {
            QFile f(music() + prefix + QString::number(i) + QStringLiteral(".mp3"));
            if (f.open(QIODevice::WriteOnly))
                f.write(bytes);
        }
    }

    // kGatheredFiles MP3 files of 64 KiB, each of its own bytes,
    // "<prefix>0.mp3", ... in gatherMusic().
    QString gatherMusic() const { return m_dir.path() + QStringLiteral("/Gather/"); }
    bool writeGatherMusic(const QString& prefix) const
    {
        QDir().mkpath(gatherMusic());
        const QByteArray frames = mp3files::mpeg1(kGatheredFileSize / 418);
        for (int i = 0; i < kGatheredFiles; ++i) {
            QFile f(gatherMusic() + prefix + QString::number(i) + QStringLiteral(".mp3"));
            const QByteArray bytes = frames + QByteArray::number(i).leftJustified(kGatheredFileSize - frames.size(), ' ');
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                return false;
        }
        return true;
    }

    // A prepared database `name` made from the template and opened on `db`.
    bool newDatabase(const QString& name, ProjectDatabase& db) const
    {
        const QString file = m_dir.path() + QLatin1Char('/') + name;
        return copyTemplateDatabase(file) && db.open(file);
    }

    // Outside the timed part: the project folder emptied, holding
    // `otherFiles` files of earlier work and the prepared database `prepared`
    // as the editor's master, and the editor's working copy made and opened
    // on `db` as the editors open it.
    bool openEditor(const QString& prepared, const WorkingCopy& wc, ProjectDatabase& db, int otherFiles = 0) const
    {
        clearAway(project());
        QDir().mkpath(project());
        for (int i = 0; i < otherFiles; ++i) {
            QFile f(project() + QStringLiteral("/earlier%1.mp3").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        QFile::copy(m_dir.path() + QLatin1Char('/') + prepared, wc.masterPath());
        return wc.make() && db.open(wc.path()) && db.useAsWorkingCopy();
    }

    // The time of one save alone; a save that fails marks the bench not ok.
    template <typename Save>
    Clock::duration timed(Save&& save)
    {
        settle();
        const auto start = Clock::now();
        const bool saved = save();
        const auto took = Clock::now() - start;
        if (!saved)
            m_ok = false;
        return took;
    }

    // Empties `folder` for the next round. With m_keepRounds the old one is
    // only moved aside: a file system that has just removed a thousand files
    // takes longer to make the next thousand (it passes over the inodes it
    // freed), a cost of the bench's loop that no user's save meets.
    void clearAway(const QString& folder) const
    {
        if (m_keepRounds && QFileInfo::exists(folder))
            QDir().rename(folder, folder + QStringLiteral(".round") + QString::number(++m_rounds));
        else
            QDir(folder).removeRecursively();
    }

    // What earlier rounds left to write reaches the disk before the next
    // round is timed, so no round pays for another.
    void settle() const
    {
        const int fd = ::open(QFile::encodeName(m_dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
    bool m_keepRounds = false;
    mutable int m_rounds = 0;
};

// A save answered Yes that gathers kGatheredFiles files of 64 KiB,
// `Bench::saveGathering()`, against cp -r + sync -f of the same files on the
// same file system (`Bench::timedCopy()`), in rounds that alternate which goes
// first; reports the medians save_ms and copy_ms and their "ratio" (goal: at
// most 1.5). Run with a fixed number of rounds (Iterations(5)).
template <typename Bench>
void timeGatherOverCopy(benchmark::State& state, const char* notPrepared)
{
    Bench bench;
    bench.keepOldRounds();
    if (!bench.ok() || !bench.prepareGathering()) {
        state.SkipWithError(notPrepared);
        return;
    }
    std::vector<double> saves, copies;
    const auto ms = [](EditorSaveBench::Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    bool saveFirst = true;
    for (auto _ : state) {
        if (saveFirst) {
            saves.push_back(ms(bench.saveGathering()));
            copies.push_back(ms(bench.timedCopy()));
        } else {
            copies.push_back(ms(bench.timedCopy()));
            saves.push_back(ms(bench.saveGathering()));
        }
        saveFirst = !saveFirst;
    }
    if (!bench.ok()) {
        state.SkipWithError("a save or a copy failed");
        return;
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    state.counters["save_ms"] = median(saves);
    state.counters["copy_ms"] = median(copies);
    state.counters["ratio"] = median(saves) / median(copies);
}

// Prepares a `Bench` (an EditorSaveBench: "small.mdb" and "large.mdb") and
// times two cases of its save, `save(bench, secondCase)`, against each other.
template <typename Bench, typename Save>
void timeTwoSaves(benchmark::State& state, const char* notPrepared, Save&& save, const char* secondName,
                  const char* firstName)
{
    Bench bench;
    if (!bench.ok()) {
        state.SkipWithError(notPrepared);
        return;
    }
    timeLargeOverSmall(state, [&](bool second) { return save(bench, second); }, secondName, firstName);
    if (!bench.ok())
        state.SkipWithError("a save failed");
}

// One save of "large.mdb" against one of "small.mdb", `Bench::save(name,
// gather)`; the argument of the benchmark is whether the user answers Yes to
// the copy question.
template <typename Bench>
void timeSaveLargeOverSmall(benchmark::State& state, const char* notPrepared)
{
    const bool gather = state.range(0) != 0;
    timeTwoSaves<Bench>(
        state, notPrepared,
        [gather](Bench& bench, bool large) {
            return bench.save(large ? QStringLiteral("large.mdb") : QStringLiteral("small.mdb"), gather);
        },
        "large", "small");
}

// Other files in the project folder must not slow the gathering down: the
// large save with Yes into a project folder already holding `kOtherFiles`
// files against the same save into an empty one ("ratio", goal at most 1.5),
// `Bench::save(name, gather, otherFiles)`.
inline constexpr int kOtherFiles = 1750;

template <typename Bench>
void timeSaveCrowdedOverEmpty(benchmark::State& state, const char* notPrepared)
{
    timeTwoSaves<Bench>(
        state, notPrepared,
        [](Bench& bench, bool crowded) { return bench.save(QStringLiteral("large.mdb"), true, crowded ? kOtherFiles : 0); },
        "crowded", "empty");
}
