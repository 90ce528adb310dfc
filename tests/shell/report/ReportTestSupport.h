#pragma once
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <initializer_list>

// Lines joined the way the reports and templates end them.
inline QByteArray crlf(std::initializer_list<const char*> lines)
{
    QByteArray out;
    for (const char* l : lines)
        out += QByteArray(l) + "\r\n";
    return out;
}

// A program folder with a project "Demo" in Projects/Demo, the current project.
class ReportTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(path(kProject)));
        state().project.PercorsoProgetto = path(kProject);
        state().project.ProjectName = QStringLiteral("Demo");
    }
    QString project(const QString& file) const { return kProject + QLatin1Char('/') + file; }
    QString projectPath(const QString& file) const { return path(project(file)); }

    const QString kProject = QStringLiteral("Projects/Demo");
};
