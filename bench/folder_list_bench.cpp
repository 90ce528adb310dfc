// Cost of a project's folder list (ProjectFolders.txt) against its length: a
// project copied from elsewhere may carry a list grown over many moves, and
// every window that shows or plays a row's file reads it.
// Goal: with a list of 100,000 folders, reading it and telling the files of
// 1,000 rows costs at most 15 times the same with 10,000 folders ("ratio"
// counter), measured in the same run: the work grows with the list, not with
// its square.
//
// Each timed run makes the project's ProjectFiles (which reads the list) and
// asks it for the file of 1,000 rows, each naming another listed folder that
// no longer exists (the project was saved there before a move), so every
// answer goes through the list.

#include "bench/LargeOverSmall.h"
#include "projects/RowFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kSmallList = 10'000;
constexpr int kLargeList = 100'000;
constexpr int kRows = 1'000;

class Project {
public:
    Project(const QString& root, int listed) : m_folder(root + QStringLiteral("/P%1").arg(listed))
    {
        if (!QDir().mkpath(m_folder))
            return;
        QByteArray list;
        for (int i = 0; i < listed; ++i)
            list += folderOf(i).toUtf8() + "\r\nIdentity=" + QByteArray::number(i) + "\r\n";
        QFile file(m_folder + QLatin1Char('/') + kProjectFoldersFile);
        m_ok = file.open(QIODevice::WriteOnly) && file.write(list) == list.size();
        QFile song(m_folder + QStringLiteral("/song.mp3"));
        m_ok = m_ok && song.open(QIODevice::WriteOnly);
        // Rows name folders spread over the whole list, its end too.
        for (int r = 0; r < kRows; ++r)
            m_rows.append({QStringLiteral("song.mp3"), folderOf(int(qint64(r) * listed / kRows)), {}});
    }
    bool ok() const { return m_ok; }

    // One reading of the list and the files of every row; false when a row
    // did not stand for the project's file.
    bool tell() const
    {
        const ProjectFiles files(m_folder);
        for (const RowColumns& row : m_rows)
            if (!files.fileOf(row).inProject)
                return false;
        return true;
    }

private:
    QString m_folder;
    QList<RowColumns> m_rows;
    bool m_ok = false;

    static QString folderOf(int i) { return QStringLiteral("/nowhere/moved-from/%1/").arg(i); }
};

void BM_FolderListLargeOverSmall(benchmark::State& state)
{
    QTemporaryDir dir;
    const Project small(dir.path(), kSmallList), large(dir.path(), kLargeList);
    if (!dir.isValid() || !small.ok() || !large.ok()) {
        state.SkipWithError("the projects could not be made");
        return;
    }
    bool right = true;
    timeLargeOverSmall(state, [&](bool isLarge) {
        const auto start = std::chrono::steady_clock::now();
        right = (isLarge ? large : small).tell() && right;
        return std::chrono::steady_clock::now() - start;
    });
    if (!right)
        state.SkipWithError("a row did not stand for the project's file");
}
BENCHMARK(BM_FolderListLargeOverSmall)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
