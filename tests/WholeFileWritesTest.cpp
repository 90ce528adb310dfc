// Every writer of whole files, on real file systems that refuse the write:
// the failure is reported, the file that was there stays byte for byte and no
// temporary file is left. Then: the keys of one Save reach their file in one
// write.
#include "playerconfig/ExtraParameters.h"
#include "playerconfig/FadeParameters.h"
#include "playerconfig/PlayerParameters.h"
#include "playerconfig/SerialLineParameters.h"
#include "playlists/DeviceLists.h"
#include "projects/ConfigCfg.h"
#include "projects/ProjectCreation.h"
#include "schedules/ScheduleSave.h"
#include "shell/Ini.h"
#include "shell/ProgramFolder.h"
#include "shell/SafeWrite.h"
#include "shell/Settings.h"
#include "shell/SystemCalls.h"
#include "shell/report/HtmlReport.h"
#include "tests/schedules/ScheduleTestSupport.h"
#include "tests/support/Mounts.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <functional>

namespace {

struct Writer {
    const char* name;
    QString file;    // the file it replaces, in the folder written to; "" when it makes new files
    QByteArray old;  // what that file holds before
    std::function<OpResult(const QString& folder)> write;
    const char* names = nullptr; // the file of the folder its failure names, where it names one itself
};

void put(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class WholeFileWritesTest : public ScheduleTest {
protected:
    QList<Writer> writers()
    {
        return {
            {"ScriviIni", QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Old\r\n",
             [](const QString& folder) {
                 return ScriviIni(folder + QStringLiteral("/Config.cfg"), QStringLiteral("Config"),
                                  QStringLiteral("Use485"), QStringLiteral("1"));
             }},
            {"Config.txt keys of a Save", QStringLiteral("Config.txt"), "[Config]\r\nLOUT=5\r\nLMP3=3\r\n",
             [](const QString& folder) { return writePlayerParameters(folder, PlayerParameters{}); }},
            {"Config.cfg", QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Old\r\nUse485=1\r\n",
             [](const QString& folder) {
                 state().project.PercorsoProgetto = folder;
                 return AggiornaFile_ConfigCFG();
             }},
            {"settings save", QStringLiteral("TirkSoftware.ini"), "[Config]\r\nLanguageFile=English.lan\r\n",
             [this](const QString& folder) {
                 return saveProgramSettings(folder + QStringLiteral("/TirkSoftware.ini"), path(QStringLiteral("Projects")),
                                            true, QStringLiteral("Italiano"));
             },
             "TirkSoftware.ini"},
            {"HTML report", QStringLiteral("Demo.htm"), "<HTML>the old page</HTML>\r\n",
             [](const QString& folder) {
                 if (const OpResult r = openReportIn(folder, QStringLiteral("Demo")); !r)
                     return r;
                 ScriviRigaHTML(QStringLiteral("<P>a new page</P>"));
                 return ChiudiReportHTML();
             }},
            {"device lists", QStringLiteral("PLAYLIST.TXT"), "OLD\r\n",
             [](const QString& folder) {
                 return writeDeviceLists(folder,
                                         {{QStringLiteral("PLAYLIST.TXT"), {QStringLiteral("F0-0011")}},
                                          {QStringLiteral("1.m3u"), {QStringLiteral("F0-0011")}}},
                                         false);
             }},
            {"PALIN.TXT", QStringLiteral("PALIN.TXT"), "00:00\tOLD\t\r\n",
             [this](const QString& folder) { return writePalinFile(db, folder); }},
            {"new project", QString(), QByteArray(),
             [](const QString& folder) {
                 return fillNewProject(folder, QStringLiteral("New"), NewProjectKind{1, QStringLiteral("Tirk (Inputs)")},
                                       programFolder());
             },
             "Config.cfg"},
        };
    }

    void SetUp() override
    {
        ScheduleTest::SetUp();
        spot(segment(8, 0), 1, QStringLiteral("a.mp3"));
        ASSERT_TRUE(giveSpotCardNames(db).isOk());
    }

    // Runs every writer against a folder that `prepare` makes from a plain
    // folder holding the writer's old file; `prepare` gives the folder to
    // write to, or "" with the reason the test cannot run here.
    void expectEveryWriterRefused(int errorNumber,
                                  const std::function<std::unique_ptr<TestMount>(const QString& plain, QString* whyNot)>& prepare)
    {
        for (const Writer& w : writers()) {
            const QString plain = folderFor(w, QStringLiteral("plain"));
            QString whyNot;
            const std::unique_ptr<TestMount> mount = prepare(plain, &whyNot);
            if (!mount)
                GTEST_SKIP() << whyNot.toStdString();
            const QStringList before = folderEntries(mount->path());

            const OpResult r = w.write(mount->path());

            expectRefusedUntouched(w, r, errorNumber, mount->path(), before);
        }
    }

    // A plain folder holding the writer's old file.
    QString folderFor(const Writer& w, const QString& name)
    {
        const QString folder = path(name);
        QDir(folder).removeRecursively();
        EXPECT_TRUE(QDir().mkpath(folder));
        if (!w.file.isEmpty())
            put(folder + QLatin1Char('/') + w.file, w.old);
        return folder;
    }

    static void expectRefusedUntouched(const Writer& w, const OpResult& r, int errorNumber, const QString& folder,
                                       const QStringList& before)
    {
        EXPECT_TRUE(r.isFailed()) << w.name;
        EXPECT_EQ(r.errorNumber, errorNumber) << w.name << ": " << r.message.toStdString();
        EXPECT_TRUE(r.message.contains(systemErrorText(errorNumber))) << w.name << ": " << r.message.toStdString();
        if (w.names) {
            EXPECT_TRUE(r.message.startsWith(QDir::toNativeSeparators(folder + QLatin1Char('/') + QLatin1String(w.names)) +
                                             QStringLiteral(": ")))
                << w.name << ": " << r.message.toStdString();
        }
        if (!w.file.isEmpty()) {
            EXPECT_EQ(bytesOf(folder + QLatin1Char('/') + w.file), w.old) << w.name;
        }
        EXPECT_EQ(folderEntries(folder), before) << w.name;
    }
};

// Every file under a folder by its relative path, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        files.insert(QDir(folder).relativeFilePath(file), bytesOf(file));
    }
    return files;
}

// A 64 KB tmpfs filled to the brim: the first block any writer needs is refused.
TEST_F(WholeFileWritesTest, AFullDiskFailsEveryWriterAndKeepsTheOldFiles)
{
    expectEveryWriterRefused(ENOSPC, [this](const QString& plain, QString* whyNot) {
        auto full = TestMount::tmpfs(path(QStringLiteral("full")), 64, whyNot);
        if (!full)
            return full;
        for (const QString& name : folderEntries(plain))
            EXPECT_TRUE(QFile::copy(plain + QLatin1Char('/') + name, full->path() + QLatin1Char('/') + name));
        EXPECT_TRUE(full->fill());
        return full;
    });
}

TEST_F(WholeFileWritesTest, AReadOnlyFileSystemFailsEveryWriterSayingSo)
{
    expectEveryWriterRefused(EROFS, [this](const QString& plain, QString* whyNot) {
        return TestMount::readOnlyBind(plain, path(QStringLiteral("ro")), whyNot);
    });
}

// A write may take fewer bytes than it was given (a file system filling up, a
// signal): every writer sends the rest, and its files come out as when each
// write took everything.
TEST_F(WholeFileWritesTest, EveryWriterSendsOnWhatAShortWriteLeft)
{
    for (const Writer& w : writers()) {
        QMap<QString, QByteArray> written[2];
        for (const bool shortWrites : {false, true}) {
            const QString folder = folderFor(w, QStringLiteral("written"));
            int cut = 0;
            if (shortWrites)
                setShortWriteHookForTests([&cut](const QByteArray&, size_t size) {
                    cut += size > 3;
                    return std::min<size_t>(size, 3);
                });
            const OpResult r = w.write(folder);
            setShortWriteHookForTests({});
            ASSERT_TRUE(r.isOk()) << w.name << ": " << r.message.toStdString();
            written[shortWrites] = filesUnder(folder);
            if (shortWrites) {
                EXPECT_GT(cut, 0) << w.name;
            }
        }
        EXPECT_EQ(written[true], written[false]) << w.name;
    }
}

// A write cut short, and the rest refused: the file system is full now.
TEST_F(WholeFileWritesTest, AShortWriteAndThenAFullDiskFailEveryWriterAndKeepTheOldFiles)
{
    for (const Writer& w : writers()) {
        const QString folder = folderFor(w, QStringLiteral("filling"));
        const QStringList before = folderEntries(folder);
        QSet<QByteArray> cut; // the files whose first write came back short
        setShortWriteHookForTests([&cut](const QByteArray& file, size_t size) {
            if (cut.contains(file))
                return size;
            cut.insert(file);
            return size / 2;
        });
        setSystemCallHookForTests([&cut](SystemCall call, const QByteArray& file) {
            return call == SystemCall::Write && cut.contains(file) ? ENOSPC : 0;
        });
        const OpResult r = w.write(folder);
        setShortWriteHookForTests({});
        setSystemCallHookForTests({});
        EXPECT_FALSE(cut.isEmpty()) << w.name;
        expectRefusedUntouched(w, r, ENOSPC, folder, before);
    }
}

// One Save, one write: the keys of each Save reach their file with a single
// rename, so a crash or a full disk can never leave some keys new and some old.
TEST_F(WholeFileWritesTest, EachSaveReachesItsFileInOneWrite)
{
    const QString folder = projectFolder();
    const QString settings = path(QStringLiteral("TirkSoftware.ini"));
    const struct {
        const char* name;
        QString file;
        std::function<OpResult()> save;
    } saves[] = {
        {"player configuration window", QStringLiteral("Config.txt"),
         [&] { return writePlayerParameters(folder, PlayerParameters{}); }},
        {"fade times and levels", QStringLiteral("Config.txt"), [&] { return writeFadeParameters(folder, FadeParameters{}); }},
        {"extra parameters", QStringLiteral("Config.txt"), [&] { return ExtraParameters{}.write(folder); }},
        {"serial line", QStringLiteral("Config.txt"),
         [&] { return writeSerialLine(folder, SerialLineParameters::design(), false); }},
        {"program settings", QStringLiteral("TirkSoftware.ini"),
         [&] { return saveProgramSettings(settings, path(QStringLiteral("Projects")), true, QStringLiteral("English")); }},
    };
    put(folder + QStringLiteral("/Config.txt"), "[Config]\nLOUT=5\nLOUT=18\n");
    for (const auto& s : saves) {
        QStringList renamed;
        setSystemCallHookForTests([&renamed](SystemCall call, const QByteArray& p) {
            if (call == SystemCall::Rename)
                renamed << QFileInfo(QFile::decodeName(p)).fileName();
            return 0;
        });
        ASSERT_TRUE(s.save().isOk()) << s.name;
        setSystemCallHookForTests({});
        EXPECT_EQ(renamed, QStringList{s.file}) << s.name;
    }
    // The repeated key went with the first write.
    EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")).count("LOUT="), 1);
}

} // namespace
