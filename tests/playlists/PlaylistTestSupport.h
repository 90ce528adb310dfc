#pragma once
#include "playlists/PlaylistEditing.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QPair>
#include <QStringList>

// A project folder holding a playlist database made from the built template,
// and small MP3 files the reader accepts or refuses.
class PlaylistsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        m_project = path(QStringLiteral("project"));
        QDir().mkpath(m_project);
        state().project.PercorsoProgetto = m_project;
        m_master = m_project + QStringLiteral("/playlist.mdb");
        ASSERT_TRUE(copyTemplateDatabase(m_master));
    }

    // Frame headers (MPEG 1 unless said) in files of zeros.
    static QByteArray header(unsigned char b1, unsigned char b2, unsigned char b3 = 0x00)
    {
        QByteArray bytes(2000, '\0');
        bytes[0] = char(0xFF);
        bytes[1] = char(b1);
        bytes[2] = char(b2);
        bytes[3] = char(b3);
        return bytes;
    }
    static QByteArray accepted() { return header(0xFB, 0x90); }      // Layer III, 128 kbit/s, 44100 Hz
    static QByteArray at48000Hz() { return header(0xFB, 0x94); }     // Layer III, 128 kbit/s, 48000 Hz
    static QByteArray layer2() { return header(0xFD, 0x90); }        // Layer II
    static QByteArray notMp3() { return QByteArray(2000, 'x'); }

    // Writes `bytes` to `folder/name` (folder relative to the program folder) and returns the folder.
    QString mp3(const QString& folder, const QString& name, const QByteArray& bytes) const
    {
        writeFile(folder + QLatin1Char('/') + name, bytes);
        return path(folder);
    }

    // (FileName, Pos) of a playlist in position order, straight from the database.
    static QList<QPair<QString, int>> entries(ProjectDatabase& db, int playlist)
    {
        RowSet rows;
        EXPECT_TRUE(rows.open(db, QStringLiteral("SELECT [FileName],[Pos] FROM [List] WHERE [NPlaylist]=? "
                                                 "ORDER BY [Pos],[ID]"),
                              {playlist})
                        .isOk());
        QList<QPair<QString, int>> list;
        for (int r = 0; r < rows.rowCount(); ++r)
            list.append({rows.value(r, 0).toString(), int(rows.value(r, 1).toLongLong())});
        return list;
    }

    // Inserts `count` rows straight into playlist `playlist`, positions 1..count.
    static void fill(ProjectDatabase& db, int playlist, int count, const QString& prefix = QStringLiteral("f"))
    {
        QList<QVariantList> rows;
        for (int i = 1; i <= count; ++i)
            rows << QVariantList{prefix + QString::number(i), QStringLiteral("/music/"), i, playlist};
        ASSERT_TRUE(db.executeForEach(QStringLiteral("INSERT INTO [List] ([FileName],[FilePath],[Pos],[NPlaylist]) "
                                                     "VALUES (?,?,?,?)"),
                                      rows)
                        .isOk());
    }

    // fill() on the project's playlist.mdb.
    void fillMaster(int playlist, int count, const QString& prefix = QStringLiteral("f")) const
    {
        ProjectDatabase master;
        ASSERT_TRUE(master.open(m_master).isOk());
        fill(master, playlist, count, prefix);
    }

    QString m_project;
    QString m_master;
};
