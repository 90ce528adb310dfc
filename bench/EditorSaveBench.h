#pragma once
// What the editors' save benchmarks share: a temporary folder holding small
// MP3 files and the prepared databases "small.mdb" and "large.mdb", a project
// folder made afresh before each save (empty, or already holding other
// files), and the timing of the two sizes and of the two project folders.

#include "bench/LargeOverSmall.h"
#include "projects/ProjectDatabase.h"
#include "projects/WorkingCopy.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

class EditorSaveBench {
public:
    using Clock = std::chrono::steady_clock;

    bool ok() const { return m_ok; }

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

    // A prepared database `name` made from the template and opened on `db`.
    bool newDatabase(const QString& name, ProjectDatabase& db) const
    {
        const QString file = m_dir.path() + QLatin1Char('/') + name;
        return copyTemplateDatabase(file) && db.open(file);
    }

    // Outside the timed part: the project folder emptied, holding
    // `otherFiles` files of earlier work and the prepared database `prepared`
    // as the editor's master, and the editor's working copy made and opened
    // on `db` as the editor opens it.
    bool openEditor(const QString& prepared, const WorkingCopy& wc, ProjectDatabase& db, int otherFiles = 0) const
    {
        QDir(project()).removeRecursively();
        QDir().mkpath(project());
        for (int i = 0; i < otherFiles; ++i) {
            QFile f(project() + QStringLiteral("/earlier%1.mp3").arg(i));
            if (f.open(QIODevice::WriteOnly))
                f.write("x");
        }
        QFile::copy(m_dir.path() + QLatin1Char('/') + prepared, wc.masterPath());
        return wc.make() && db.open(wc.path());
    }

    // The time of one save alone; a save that fails marks the bench not ok.
    template <typename Save>
    Clock::duration timed(Save&& save)
    {
        const auto start = Clock::now();
        const bool saved = save();
        const auto took = Clock::now() - start;
        if (!saved)
            m_ok = false;
        return took;
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
};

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
