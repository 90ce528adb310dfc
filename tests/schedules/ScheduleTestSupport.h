#pragma once
#include "projects/DatabaseLayout.h"
#include "projects/ProjectDatabase.h"
#include "schedules/ScheduleStore.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramState.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QTime>

// A program folder with the shipped resources and a scheduled project
// "Demo" (Projects/Demo, the current project) whose scheduler.mdb is a fresh
// copy of the template. `db` is open on it; `store` works on schedule 0.
class ScheduleTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n");
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        state().project.PercorsoProgetto = path(QStringLiteral("Projects/Demo"));
        state().project.ProjectName = QStringLiteral("Demo");
        state().project.PlayerType = PlayerType::Tirk;
        state().project.PlayerMode = PlayerMode::DailySchedule;
        ASSERT_TRUE(QDir().mkpath(projectFolder()));
        ASSERT_TRUE(copyTemplateDatabase(projectFile(kSchedulerDatabase)));
        ASSERT_TRUE(db.open(projectFile(kSchedulerDatabase)).isOk());
    }
    void TearDown() override
    {
        EXPECT_TRUE(db.close().isOk());
        ProgramFolderTest::TearDown();
    }

    QString projectFolder() const { return state().project.PercorsoProgetto; }
    QString projectFile(const QString& name) const { return projectFolder() + QLatin1Char('/') + name; }

    // A segment of schedule 0 starting at hh:mm, straight into the table.
    qint64 segment(int hh, int mm, int schedule = 0)
    {
        qint64 id = 0;
        EXPECT_TRUE(db.insertRow(DbTable::Head,
                                 {{QStringLiteral("NScheduler"), schedule},
                                  {QStringLiteral("StartTime"), startTimeText(QTime(hh, mm))}},
                                 &id)
                        .isOk());
        return id;
    }
    // A spot row as it stands, without the store's rules.
    qint64 spot(qint64 segmentId, int pos, const QString& fileName, const QString& folder = QStringLiteral("/music/"),
                int schedule = 0)
    {
        return addRow(db, schedule, pos, fileName, folder, {}, segmentId);
    }
    // `count` spots spread over segments of eight, for the 500-spot limit; one transaction.
    void fillSpots(int count)
    {
        ASSERT_TRUE(db.transaction([&] {
                          qint64 seg = 0;
                          for (int i = 0; i < count; ++i) {
                              if (i % 8 == 0)
                                  seg = segment(10, 0);
                              spot(seg, i % 8 + 1, QStringLiteral("fill%1.mp3").arg(i), QStringLiteral("/fill/"));
                          }
                          return OpResult::ok();
                      }).isOk());
    }
    // `count` segments at 00:00, 00:01, ... (minutes wrapping at 60); one transaction.
    void fillSegments(int count)
    {
        ASSERT_TRUE(db.transaction([&] {
                          for (int i = 0; i < count; ++i)
                              segment(0, i % 60);
                          return OpResult::ok();
                      }).isOk());
    }
    qint64 count(const QString& sql, const QVariantList& values = {})
    {
        QVariant v;
        EXPECT_TRUE(db.lookup(sql, values, &v).isOk()) << sql.toStdString();
        return v.toLongLong();
    }
    // "pos:file" of a segment's spots in position order.
    QStringList spotsOf(qint64 segmentId)
    {
        QList<SpotRow> rows;
        EXPECT_TRUE(store.spotsOf(segmentId, &rows).isOk());
        QStringList out;
        for (const SpotRow& r : rows)
            out << QStringLiteral("%1:%2").arg(r.pos).arg(r.fileName);
        return out;
    }

    ProjectDatabase db;
    ScheduleStore store{db, 0};
};
