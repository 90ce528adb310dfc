#pragma once
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringList>

// A program folder with the shipped resources, English texts and an empty
// projects folder.
class ProjectsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        state().settings.ProjectsDir = path(QStringLiteral("Projects"));
        QDir().mkpath(state().settings.ProjectsDir);
    }

    QString project(const QString& name) const { return path(QStringLiteral("Projects/") + name); }

    // A project folder holding the given files (name -> bytes).
    QString makeProject(const QString& name, const QMap<QString, QByteArray>& files) const
    {
        for (auto it = files.begin(); it != files.end(); ++it)
            writeFile(QStringLiteral("Projects/") + name + QLatin1Char('/') + it.key(), it.value());
        QDir().mkpath(project(name));
        return project(name);
    }

    // The bytes of an empty project database (the program folder's template).
    QByteArray emptyDatabase() const { return readFile(QStringLiteral("source.mdb")); }

    // Every entry of a folder, hidden ones included, sorted.
    static QStringList entries(const QString& folder) { return folderEntries(folder); }
};
