#include "projects/RowFile.h"
#include "tests/projects/EditorFilesSupport.h"

namespace {

// Which file a row stands for in a project that was copied (Copy, from
// Orig, which is still there) or moved (from Gone, which is not), and in one
// that never listed its folders (Imported, from a card).
class RowFileTest : public EditorFilesTest {
protected:
    void SetUp() override
    {
        for (const char* project : {"Orig", "Copy", "Imported"}) {
            write(QLatin1String(project) + QStringLiteral("/Config.txt"), "[Config]\r\n");
            write(QLatin1String(project) + QStringLiteral("/Config.cfg"), "[CONFIG]\r\n");
        }
        write(QStringLiteral("Orig/jingle.mp3"), "Orig's jingle");
        write(QStringLiteral("Orig/only-there.mp3"), "Orig's own file");
        write(QStringLiteral("Copy/jingle.mp3"), "Copy's jingle");
        write(QStringLiteral("Copy/only-here.mp3"), "Copy's own file");
        write(QStringLiteral("Copy/5.mp3"), "a card file");
        write(QStringLiteral("Imported/5.mp3"), "a card file");
        // A folder the project was saved in that is left without a project.
        write(QStringLiteral("Left/jingle.mp3"), "left behind");
        write(QStringLiteral("Copy/") + kProjectFoldersFile,
              (folder("Orig") + "\r\n" + folder("Gone") + "\r\n" + folder("Left") + "\r\n" + folder("Copy") + "\r\n")
                  .toUtf8());
    }
    QString folder(const char* name) const { return p(QLatin1String(name)) + QLatin1Char('/'); }
};

TEST_F(RowFileTest, AFolderOnTheListIsTheProjectsOwnOnlyWhileItHoldsNoProject)
{
    struct Case {
        const char* what;
        const char* project;
        const char* folder;
        const char* name;
        const char* alias;
        const char* expected; // relative to the temporary folder; "" for no file
        bool inProject;
    };
    const Case cases[] = {
        {"the project's own folder", "Copy", "Copy", "jingle.mp3", "", "Copy/jingle.mp3", true},
        // The original is still there: a row naming its folder stands for its file.
        {"the original's file, chosen there", "Copy", "Orig", "jingle.mp3", "", "Orig/jingle.mp3", false},
        {"a file only the original holds", "Copy", "Orig", "only-there.mp3", "", "Orig/only-there.mp3", false},
        {"a file the original lacks is never the copy's", "Copy", "Orig", "only-here.mp3", "", "", false},
        // Moved away: the folder is gone, or holds no project any more.
        {"the folder it was moved from", "Copy", "Gone", "jingle.mp3", "", "Copy/jingle.mp3", true},
        {"a folder left without a project", "Copy", "Left", "jingle.mp3", "", "Copy/jingle.mp3", true},
        // The card name counts only while the project lists no folders.
        {"a card name with a folder list", "Copy", "Elsewhere", "song.mp3", "5.mp3", "", false},
        {"a card name without a folder list", "Imported", "Elsewhere", "song.mp3", "5.mp3", "Imported/5.mp3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RowFile file = ProjectFiles(p(QLatin1String(c.project)))
                                 .fileOf({QLatin1String(c.name), folder(c.folder), QLatin1String(c.alias)});
        EXPECT_EQ(file.path, *c.expected ? p(QLatin1String(c.expected)) : QString());
        EXPECT_EQ(file.inProject, c.inProject);
    }
}

} // namespace
