#pragma once
#include "playerconfig/LogicInputs.h"
#include "projects/ProjectCreation.h"
#include "shell/PlayerTypesAndModes.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <optional>

// A wizard-made Tirk inputs project "Shop" whose rows name MP3 files in
// three music folders: two different files called song.mp3 (and a SONG.mp3),
// one of them used twice. The program folder holds the shipped resources and
// an Analyzer.mp3 of its own.
class SavedProjectTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        writeFile(QStringLiteral("Analyzer.mp3"), "analyzer");
        ProgramState& s = state();
        s.settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        s.settings.ProjectsDir = path(QStringLiteral("Projects"));
        s.project.PercorsoProgetto = path(QStringLiteral("Projects/Shop"));
        s.project.ProjectName = QStringLiteral("Shop");
        s.project.PlayerName = QStringLiteral("Tirk");
        s.project.PlayerType = PlayerType::Tirk;
        s.project.PlayerConfigDesc = QStringLiteral("Tirk (Inputs)");
        s.project.PlayerMode = PlayerMode::LogicInputs;
        ASSERT_TRUE(QDir().mkpath(s.project.PercorsoProgetto));
        ASSERT_TRUE(fillNewProject(s.project.PercorsoProgetto, s.project.ProjectName,
                                   {s.project.PlayerMode, s.project.PlayerConfigDesc}, programFolder())
                        .isOk());

        writeFile(QStringLiteral("Music/A/song.mp3"), mp3files::tagged("song A"));
        writeFile(QStringLiteral("Music/A/other.mp3"), mp3files::tagged("other A"));
        writeFile(QStringLiteral("Music/B/song.mp3"), mp3files::tagged("song B"));
        writeFile(QStringLiteral("Music/C/SONG.mp3"), mp3files::tagged("song C"));
        addRow(3, "song.mp3", "Music/A/");
        addRow(1, "other.mp3", "Music/A/");
        addRow(5, "song.mp3", "Music/B/");
        addRow(6, "song.mp3", "Music/A/");
        addRow(9, "SONG.mp3", "Music/C/");
    }

    void addRow(int pos, const char* name, const char* folder)
    {
        InputsDatabase db;
        ASSERT_TRUE(db.open(path("Projects/Shop")).isOk());
        ASSERT_TRUE(db.assign(pos, QString::fromUtf8(name), path(QString::fromUtf8(folder))).isOk());
    }
    std::optional<QList<InputRow>> inputRows() const
    {
        InputsDatabase db;
        QList<InputRow> rows;
        if (!db.open(path("Projects/Shop")) || !db.rows(&rows))
            return std::nullopt;
        return rows;
    }
    QString projectFile(const char* name) const { return path(QStringLiteral("Projects/Shop/") + QLatin1String(name)); }
    // A file of the project; of an MP3 file made here, its tag.
    QByteArray project(const char* name) const
    {
        return mp3files::tagOf(readFile(QStringLiteral("Projects/Shop/") + QLatin1String(name)));
    }
};
