#pragma once
#include "playerconfig/card/CardPlan.h"
#include "projects/ProjectDatabase.h"
#include "shell/PlayerTypesAndModes.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

// A program folder with the analyzer tone, a project folder, a folder of
// music the project's rows name, and an empty folder standing in for the card.
class CardTest : public ProgramFolderTest {
protected:
    struct Row {
        Row(QString a, QString f, QString folder = QString(), int p = 1, int n = 1, int s = 1)
            : alias(std::move(a)), fileName(std::move(f)), filePath(std::move(folder)), pos(p), nPlaylist(n), segment(s)
        {
        }
        QString alias;
        QString fileName;
        QString filePath; // null for the music folder
        int pos;
        int nPlaylist;
        int segment; // a spot's segment of its schedule, counted from 1
    };

    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        QDir().mkpath(project());
        QDir().mkpath(card());
        QDir().mkpath(music());
        ASSERT_TRUE(QFile::copy(QStringLiteral(TIRK_SOURCE_DIR "/resources/Analyzer.mp3"), path(QStringLiteral("Analyzer.mp3"))));
        parameterFiles();
    }

    void parameterFiles() const
    {
        put(QStringLiteral("Config.txt"), "[Config]\r\nVOLU=20\r\n");
        put(QStringLiteral("Config.cfg"), "[CONFIG]\r\nProjectName=Shop\r\n");
    }

    QString project() const { return path(QStringLiteral("Projects/Shop")); }
    QString card() const { return path(QStringLiteral("card")); }
    QString music() const { return path(QStringLiteral("music")); }

    // A file of the project folder.
    void put(const QString& name, const QByteArray& bytes) const { writeFile(QStringLiteral("Projects/Shop/") + name, bytes); }
    // An MP3 file of the music folder; its bytes tell it apart.
    QString song(const QString& name) const
    {
        writeFile(QStringLiteral("music/") + name, mp3files::tagged("song " + name.toUtf8()));
        return music() + QLatin1Char('/') + name;
    }

    // A project database with these List rows (in another folder: a card's).
    void database(const QString& name, const QList<Row>& rows, const QString& folder = QString()) const
    {
        const QString file = (folder.isEmpty() ? project() : folder) + QLatin1Char('/') + name;
        QFile::remove(file);
        ASSERT_TRUE(copyTemplateDatabase(file));
        ProjectDatabase db;
        ASSERT_TRUE(db.open(file).isOk());
        // A schedule's spots belong to a segment of their schedule number, as the editor makes them.
        QHash<QPair<int, int>, qint64> segments;
        for (const Row& r : rows) {
            QVariant segment;
            if (name == QLatin1String("scheduler.mdb")) {
                const QPair<int, int> key{r.nPlaylist, r.segment};
                if (!segments.contains(key)) {
                    qint64 id = 0;
                    const QString start = QStringLiteral("%1:00").arg(7 + r.segment, 2, 10, QLatin1Char('0'));
                    ASSERT_TRUE(db.insertRow(DbTable::Head, {{QStringLiteral("NScheduler"), r.nPlaylist},
                                                             {QStringLiteral("StartTime"), start}},
                                             &id)
                                    .isOk());
                    segments.insert(key, id);
                }
                segment = segments.value(key);
            }
            const QString filePath = r.filePath.isNull() ? music() + QLatin1Char('/') : r.filePath;
            ASSERT_TRUE(db.insertRow(DbTable::List, {{QStringLiteral("Pos"), r.pos},
                                                     {QStringLiteral("FileName"), r.fileName},
                                                     {QStringLiteral("FilePath"), filePath},
                                                     {QStringLiteral("Alias"), r.alias},
                                                     {QStringLiteral("NPlaylist"), r.nPlaylist},
                                                     {QStringLiteral("IDSched"), segment}})
                            .isOk());
        }
    }

    // Names the playlists of the rows of playlist.mdb in `folder` (the
    // project's by default), one HEAD row for each number, as the named
    // playlists' editor makes them: "List 1", "List 2", ...
    void namePlaylists(const QString& folder = QString()) const
    {
        ProjectDatabase db;
        ASSERT_TRUE(db.open((folder.isEmpty() ? project() : folder) + QStringLiteral("/playlist.mdb")).isOk());
        ASSERT_TRUE(db.execute(QStringLiteral("INSERT INTO [HEAD] ([NScheduler],[Descript]) SELECT DISTINCT [NPlaylist], "
                                              "'List ' || [NPlaylist] FROM [List]"))
                        .isOk());
        ASSERT_TRUE(db.close().isOk());
    }

    CardWriteInput input(int16_t mode, bool inputsUsed = false, bool analyzer = false) const
    {
        CardWriteInput in;
        in.projectFolder = project();
        in.cardRoot = card() + QLatin1Char('/');
        in.programFolder = path(QString());
        in.playerType = PlayerType::Talvo; // with the mode: playlists of every kind, and their numbers checked
        in.playerMode = mode;
        in.analyzerOn = analyzer;
        in.inputsUsed = inputsUsed;
        return in;
    }

    static CardSpace roomy() { return {qint64(1) << 40, 4096}; }

    // "position name <- source name" for every file of a plan, in order.
    static QStringList layout(const CardPlan& plan)
    {
        QStringList out;
        for (const CardStage& stage : plan.stages)
            for (const CardFile& f : stage.files)
                out << QStringLiteral("%1 %2 <- %3")
                           .arg(stage.position)
                           .arg(QFileInfo(f.destination).fileName(), QFileInfo(f.source).fileName());
        return out;
    }

    // The number the write gives the file going to the card as `cardName`
    // (1-based, over the whole plan); -1 when the plan has none.
    static int fileNumberOf(const CardPlan& plan, const QString& cardName)
    {
        int number = 0;
        for (const CardStage& stage : plan.stages)
            for (const CardFile& f : stage.files) {
                ++number;
                if (QFileInfo(f.destination).fileName() == cardName)
                    return number;
            }
        return -1;
    }

    // Every entry under a folder, relative and sorted: stray temporary files show too.
    static QStringList tree(const QString& folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }
};
