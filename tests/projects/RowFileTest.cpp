#include "projects/RowFile.h"
#include "tests/projects/EditorFilesSupport.h"

#include <utility>

namespace {

// Which file a row stands for in projects that were copied, moved or renamed.
// Copy was copied from Orig (still there) and saved with copying in its own
// place; it was saved in Gone (no longer there), Left (left without a
// project), Taken (since made a project of its own that saved with copying
// there) and Blank (a new project that never did). Copy2 is a copy of Copy.
// OldCopy and OldOrig are the same, listed by an older version (no
// identities); OldTaken is a project made in OldCopy's old place since.
// Imported came from a card and lists no folders.
class RowFileTest : public EditorFilesTest {
protected:
    void SetUp() override
    {
        for (const char* project : {"Orig", "Copy", "Copy2", "Taken", "Blank", "OldOrig", "OldCopy", "OldTaken", "Imported"}) {
            const QString name = QLatin1String(project);
            write(name + QStringLiteral("/Config.txt"), "[Config]\r\n");
            write(name + QStringLiteral("/Config.cfg"), "[CONFIG]\r\n");
            write(name + QStringLiteral("/jingle.mp3"), name.toUtf8() + "'s jingle");
        }
        write(QStringLiteral("Orig/only-there.mp3"), "Orig's own file");
        write(QStringLiteral("Copy/only-here.mp3"), "Copy's own file");
        write(QStringLiteral("Copy/5.mp3"), "a card file");
        write(QStringLiteral("Imported/5.mp3"), "a card file");
        write(QStringLiteral("Left/jingle.mp3"), "left behind");

        const QList<std::pair<const char*, const char*>> saved = {
            {"Orig", "id-orig"}, {"Gone", "id-gone"},   {"Left", "id-left"},
            {"Taken", "id-copy-there"}, {"Blank", "id-blank"}, {"Copy", "id-copy"}};
        list("Copy", saved);
        list("Copy2", saved);
        list("Orig", {{"Orig", "id-orig"}});
        list("Taken", {{"Taken", "id-taken"}});
        list("OldOrig", {{"OldOrig", nullptr}});
        list("OldCopy", {{"OldOrig", nullptr}, {"OldTaken", nullptr}, {"OldCopy", nullptr}});
        list("OldTaken", {{"OldTaken", "id-new"}});
    }
    QString folder(const char* name) const { return p(QLatin1String(name)) + QLatin1Char('/'); }
    // The project's ProjectFolders.txt: each folder with its identity, or none.
    void list(const char* project, const QList<std::pair<const char*, const char*>>& folders) const
    {
        QByteArray bytes;
        for (const auto& [name, identity] : folders)
            bytes += folder(name).toUtf8() + "\r\n" + (identity ? "Identity=" + QByteArray(identity) + "\r\n" : "");
        write(QLatin1String(project) + QLatin1Char('/') + kProjectFoldersFile, bytes);
    }
};

TEST_F(RowFileTest, AListedFolderIsTheProjectsOwnUnlessItHoldsTheProjectSavedThere)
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
        {"a copy of the copy: the copy's file", "Copy2", "Copy", "jingle.mp3", "", "Copy/jingle.mp3", false},
        {"a copy of the copy: the original's file", "Copy2", "Orig", "jingle.mp3", "", "Orig/jingle.mp3", false},
        // Moved away: the folder is gone, holds no project, or another one.
        {"the folder it was moved from", "Copy", "Gone", "jingle.mp3", "", "Copy/jingle.mp3", true},
        {"a folder left without a project", "Copy", "Left", "jingle.mp3", "", "Copy/jingle.mp3", true},
        {"a project saved there since", "Copy", "Taken", "jingle.mp3", "", "Copy/jingle.mp3", true},
        {"a project made there since", "Copy", "Blank", "jingle.mp3", "", "Copy/jingle.mp3", true},
        // Lists of an older version: the same, where a list tells.
        {"an older original", "OldCopy", "OldOrig", "jingle.mp3", "", "OldOrig/jingle.mp3", false},
        {"a newer project in an older one's place", "OldCopy", "OldTaken", "jingle.mp3", "", "OldCopy/jingle.mp3", true},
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

// A project that lists no folders lends a row whose own file is missing the
// project file of its card name only when no row of the project names that
// file as its own: a card name is given by position, and the file of that
// name may be another row's audio.
TEST_F(RowFileTest, ACardNameNeverLendsAFileAnotherRowNamesAsItsOwn)
{
    const QString project = p(QStringLiteral("Imported"));
    const QString here = folder("Imported");
    write(QStringLiteral("Imported/7.MP3"), "a card file");
    write(QStringLiteral("Imported/9.mp3"), "a card file");
    {
        ProjectDatabase inputs, playlists;
        ASSERT_TRUE(inputs.open(makeDatabase(QStringLiteral("Imported/inputcfg.mdb"))).isOk());
        addRow(inputs, 1, 3, QStringLiteral("5.mp3"), here, QStringLiteral("3.mp3")); // chose the project's 5.mp3
        addRow(inputs, 1, 5, QStringLiteral("door.mp3"), p(QStringLiteral("Music/")), QStringLiteral("5.mp3"));
        addRow(inputs, 1, 6, QStringLiteral("7.mp3"), here, QStringLiteral("6.mp3")); // 7.MP3, in other letters
        // An editor's rows count while it has them.
        ASSERT_TRUE(playlists.open(makeDatabase(QStringLiteral("Imported/tmpPlaylist.mdb"))).isOk());
        addRow(playlists, 1, 1, QStringLiteral("9.mp3"), here + QStringLiteral("."));
    }
    const auto lent = [&](const char* alias) {
        return ProjectFiles(project).fileOf({QStringLiteral("door.mp3"), p(QStringLiteral("Music/")), QLatin1String(alias)});
    };
    const RowFile missing = lent("5.mp3");
    EXPECT_EQ(missing.path, QString());
    EXPECT_FALSE(missing.inProject);
    EXPECT_EQ(missing.shown, p(QStringLiteral("Music/door.mp3")));
    EXPECT_EQ(lent("7.mp3").path, QString());
    EXPECT_EQ(lent("9.mp3").path, QString());
    EXPECT_EQ(lent("jingle.mp3").path, p(QStringLiteral("Imported/jingle.mp3"))); // no row's own: the card file

    // A database that cannot be read cannot tell which files are free; a
    // working copy that cannot be read is no editor's.
    write(QStringLiteral("Imported/tmpPlaylist.mdb"), "not a database");
    EXPECT_EQ(lent("jingle.mp3").path, p(QStringLiteral("Imported/jingle.mp3")));
    EXPECT_EQ(lent("9.mp3").path, p(QStringLiteral("Imported/9.mp3")));
    write(QStringLiteral("Imported/scheduler.mdb"), "not a database");
    EXPECT_EQ(lent("jingle.mp3").path, QString());
}

// A folder joins the list under a new identity and keeps it; what others
// listed keeps theirs, or none; a reader of an older version still finds
// every folder on a line of its own.
TEST_F(RowFileTest, RecordingAFolderKeepsEveryIdentityListedBefore)
{
    const QString project = p(QStringLiteral("Blank"));
    const QString file = project + QLatin1Char('/') + kProjectFoldersFile;
    const QByteArray before = folder("Older").toUtf8() + "\r\n" + folder("Newer").toUtf8() + "\r\nIdentity=id-newer\r\n";
    write(QStringLiteral("Blank/") + kProjectFoldersFile, before);

    ASSERT_TRUE(recordProjectFolder(project).isOk());
    const QByteArray recorded = bytesOf(file);
    const QList<ListedFolder> listed = projectFolderList(project);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[0].folder, folder("Older"));
    EXPECT_EQ(listed[0].identity, QString());
    EXPECT_EQ(listed[1].identity, QStringLiteral("id-newer"));
    EXPECT_EQ(listed[2].folder, folder("Blank"));
    EXPECT_EQ(listed[2].identity.size(), 32);
    EXPECT_TRUE(recorded.startsWith(before));
    QStringList absoluteLines;
    for (const QByteArray& line : recorded.split('\n'))
        if (line.startsWith('/'))
            absoluteLines << QString::fromUtf8(line.trimmed());
    EXPECT_EQ(absoluteLines, (QStringList{folder("Older"), folder("Newer"), folder("Blank")}));

    ASSERT_TRUE(recordProjectFolder(project).isOk());
    EXPECT_EQ(bytesOf(file), recorded); // listed already: its identity stays
    ASSERT_TRUE(forgetProjectFolder(project).isOk());
    EXPECT_EQ(bytesOf(file), before);
    EXPECT_NE(newProjectFolderList(project), newProjectFolderList(project));
}

// Lines a reader skips: an identity with no folder line of its own before it,
// a folder listed again (with its identity), a line that is no absolute path.
TEST_F(RowFileTest, AFolderListedAgainKeepsItsFirstLineAndIdentity)
{
    write(QStringLiteral("Blank/") + kProjectFoldersFile,
          "Identity=stray\r\n" + folder("Older").toUtf8() + "\r\nIdentity=first\r\n" + folder("Newer").toUtf8() +
              "\r\n" + folder("Older").toUtf8() + "\r\nIdentity=second\r\nrelative/\r\nIdentity=none\r\n");
    const QList<ListedFolder> listed = projectFolderList(p(QStringLiteral("Blank")));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[0].folder, folder("Older"));
    EXPECT_EQ(listed[0].identity, QStringLiteral("first"));
    EXPECT_EQ(listed[1].folder, folder("Newer"));
    EXPECT_EQ(listed[1].identity, QString());
}

} // namespace
