#pragma once
#include "playlists/PlaylistSave.h"
#include "projects/ProjectDatabase.h"
#include "projects/RowSet.h"
#include "projects/WorkingCopy.h"
#include "shell/FileCopy.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "tests/projects/EditorFilesSupport.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// A project "P" in the projects folder with a playlist.mdb made from the
// template, MP3 stand-ins in a music folder outside it, English texts, and an
// editor's working copy opened the way the editor opens it.
class PlaylistSaveTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        state().project.PercorsoProgetto = project();
        QDir().mkpath(project());
        ASSERT_TRUE(copyTemplateDatabase(project(QStringLiteral("playlist.mdb"))));
        ASSERT_TRUE(m_master.open(project(QStringLiteral("playlist.mdb"))).isOk());
    }
    void TearDown() override
    {
        EXPECT_TRUE(m_editor.close().isOk());
        EXPECT_TRUE(m_master.close().isOk());
        ProgramFolderTest::TearDown();
    }

    QString project(const QString& file = {}) const
    {
        return path(QStringLiteral("Projects/P")) + (file.isEmpty() ? QString() : QLatin1Char('/') + file);
    }
    QString projectFolder() const { return project() + QLatin1Char('/'); }
    QString music(const QString& file = {}) const { return path(QStringLiteral("music/")) + file; }

    // A small MP3 file in the music folder; its bytes tell the files apart.
    QString mp3(const QString& name, const QByteArray& bytes = {})
    {
        writeFile(QStringLiteral("music/") + name, mp3files::tagged(bytes.isEmpty() ? name.toUtf8() : bytes));
        return music();
    }

    // A row of the master, as an earlier save left it.
    qint64 entry(int playlist, int pos, const QString& name, const QString& folder)
    {
        return addRow(m_master, playlist, pos, name, folder);
    }
    void namedPlaylist(int number, const QString& name)
    {
        EXPECT_TRUE(m_master
                        .insertRow(DbTable::Head, {{QStringLiteral("NScheduler"), number},
                                                   {QStringLiteral("Descript"), name}})
                        .isOk());
    }

    // Opens the editor's working copy, as the editor's load does.
    void openEditor()
    {
        ASSERT_TRUE(m_master.close().isOk());
        ASSERT_TRUE(WorkingCopy(project(), EditorDatabase::Playlist).make().isOk());
        ASSERT_TRUE(m_editor.open(project(QStringLiteral("tmpPlaylist.mdb"))).isOk());
    }

    // Runs the save with the given answer to the copy question.
    PlaylistSaveResult save(const PlaylistExportKind& kind, bool answer,
                            const std::function<bool(const WorkProgress&)>& progress = {})
    {
        m_questions = 0;
        EditorSaveHooks hooks;
        hooks.progress = progress;
        hooks.askGather = [&] {
            ++m_questions;
            return answer;
        };
        return savePlaylists(m_editor, WorkingCopy(project(), EditorDatabase::Playlist), {project(), kind}, hooks);
    }

    QStringList masterColumn(const QString& name) { return listColumn(project(QStringLiteral("playlist.mdb")), name); }

    QByteArray projectFile(const QString& name) const { return bytesOf(project(name)); }
    QStringList projectEntries(const QString& pattern = QStringLiteral("*")) const
    {
        return QDir(project()).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    }

    // The report's lines from its title on (the template's head comes before).
    QStringList reportBody() const
    {
        const QStringList lines = QString::fromUtf8(projectFile(QStringLiteral("Playlist.htm"))).split(QStringLiteral("\r\n"));
        const qsizetype title = lines.indexOf(QRegularExpression(QStringLiteral("^<CENTER>.*")));
        return title < 0 ? QStringList{} : lines.mid(title);
    }

    static PlaylistExportKind singleList() { return {4, false, 1, {}}; }
    static PlaylistExportKind perPlaylist(int mode = 5) { return {mode, true, 1, {}}; }

    ProjectDatabase m_master;
    ProjectDatabase m_editor;
    int m_questions = 0;
};
