/*
 * Drives the playlist editor window and its name dialog through the controls a user touches. SetUp
 * copies the resources, picks English and sets player type 4 mode 4; kind changes the type and
 * mode, and each test calls it before open. open shows m_opener, opens the editor for it, and
 * hides it only when the editor opened, so a refused open leaves it shown. Modal dialogs are
 * answered by queued handlers such as answerNextSiNo and whenModalShows, while m_fake records
 * messages, opened files, players and the busy depth.
 */
#include "playlists/frmPlaylistEditor.h"
#include "playlists/frmPlaylistName.h"
#include "projects/SaveMarker.h"
#include "projects/WorkingCopy.h"
#include "shell/Language.h"
#include "shell/windows/Builder.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/Controls.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/frmProgress.h"
#include "shell/windows/frmSiNo.h"
#include "tests/playlists/PlaylistTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QTableView>
#include <QTimer>
#include <cerrno>

namespace {

class EditorWindowTest : public PlaylistsTest {
protected:
    void SetUp() override
    {
        PlaylistsTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\n[Path]\r\n");
        kind(4, 4);
    }

    static void kind(int type, int mode)
    {
        state().project.PlayerType = int16_t(type);
        state().project.PlayerMode = int16_t(mode);
    }

    static frmPlaylistEditor& editor() { return frmPlaylistEditor::instance(); }
    // A missing control is reported without stopping the test, and null is handed back.
    template <typename T>
    static T* ctl(const QString& name)
    {
        T* c = editor().control<T>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    // isHidden answers for the control itself even while its window is hidden, which isVisible
    // would not.
    static bool shown(const char* name) { return !ctl<QWidget>(QLatin1String(name))->isHidden(); }
    static QComboBox* selector() { return ctl<QComboBox>(QStringLiteral("cmbPlaylist")); }
    static QStringList grid() { return gridColumn(editor(), QStringLiteral("grdPlaylist")); }

    bool open()
    {
        m_opener.show();
        const bool opened = frmPlaylistEditor::openFor(&m_opener);
        if (opened)
            m_opener.hide();
        return opened;
    }

    // Opens the chooser on `folder` and clicks `file` in its list with the mouse.
    static void choose(const QString& folder, const QString& file)
    {
        auto* folders = ctl<FolderList>(QStringLiteral("DirDirectoryMp3"));
        if (folders->path() != folder)
            folders->setPath(folder);
        auto* files = ctl<FileList>(QStringLiteral("filMp3"));
        const auto found = files->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        // Clicking the item's centre goes through the list's mouse handling, as a user's choice
        // would.
        const QPoint at = files->visualItemRect(found.first()).center();
        clickAt(files->viewport(), at);
        ASSERT_EQ(files->selectedFile(), file);
    }

    // The editor of a kind with one list per playlist on playlist 1 (f1, f2) and playlist 3 (g1).
    void openForSave()
    {
        kind(4, 5);
        fillMaster(1, 2);
        fillMaster(3, 1, QStringLiteral("g"));
        ASSERT_TRUE(open());
    }

    StandInWindow m_opener; // the window the editor returns to
};

// Runs once with Cancel and once with the close box. Emptying the grid after a Yes and then
// closing leaves the master bytes as they were, no working copy behind, the opener shown and no
// next form set.
TEST_F(EditorWindowTest, CancelAndTheCloseBoxDropEveryEditAndShowTheOpenerAgain)
{
    fillMaster(1, 3);
    const QByteArray before = readFile(QStringLiteral("project/playlist.mdb"));
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        ASSERT_TRUE(open());
        EXPECT_EQ(grid(), QStringList({QStringLiteral("f1"), QStringLiteral("f2"), QStringLiteral("f3")}));
        // The label counts the rows against the limit of 500.
        EXPECT_EQ(textOf(editor(), QStringLiteral("lblPlaylistFiles")), QStringLiteral("Playlist files-max 500: 3"));
        answerNextSiNo(SiNoAnswer::Yes);
        click(editor(), QStringLiteral("cmdRimuoviTuttiFile"));
        EXPECT_TRUE(grid().isEmpty());
        if (closeBox)
            editor().widget()->close();
        else
            click(editor(), QStringLiteral("lblAnnulla"));
        EXPECT_FALSE(editor().isLoaded());
        EXPECT_TRUE(m_opener.isVisible());
        EXPECT_EQ(editor().ProssimoFormDaMostrare, nullptr);
        EXPECT_EQ(readFile(QStringLiteral("project/playlist.mdb")), before);
        EXPECT_EQ(folderEntries(m_project), QStringList{QStringLiteral("playlist.mdb")});
    }
}

// The wait message starts red and changes colour on every tick, the first included.
TEST_F(EditorWindowTest, OpeningWritesTheFilesOfASaveCutShortAndTellsOfEditsItCouldNotKeep)
{
    // The last run saved playlist.mdb and ended before the lists were written,
    // and left a working copy unlike the master: the lists come from the
    // master, and the user hears that the copy's edits were not kept.
    kind(4, 5);
    // Opening must remove the stale 5.m3u, write 1.m3u from f1 and clear the mark, and the notice
    // it shows is string 0050141.
    fillMaster(1, 1);
    writeFile(QStringLiteral("project/5.m3u"), "P05-001\r\n");
    writeFile(QStringLiteral("project/tmpPlaylist.mdb"), "edits of the last run");
    ASSERT_TRUE(markSave(m_project, SaveMarker::Playlists).isOk());
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);

    ASSERT_TRUE(open());

    EXPECT_EQ(seen.text, LeggiStringaLingua("0050141"));
    EXPECT_EQ(grid(), QStringList{"f1"});
    EXPECT_FALSE(QFile::exists(m_project + QStringLiteral("/5.m3u")));
    EXPECT_TRUE(QFile::exists(m_project + QStringLiteral("/1.m3u")));
    EXPECT_FALSE(isSaveMarked(m_project, SaveMarker::Playlists));
}

// The label starts red. With the timer running, each fire swaps between green and red, so the very
// first fire already turns it green.
TEST_F(EditorWindowTest, TheWaitMessageBlinksFromItsFirstTick)
{
    ASSERT_TRUE(open());
    const auto colour = [] { return ctl<QLabel>(QStringLiteral("lblAttendere"))->styleSheet(); };
    EXPECT_TRUE(colour().contains(QStringLiteral("#ff0000")));
    ctl<FormTimer>(QStringLiteral("tmrAttendere"))->start(); // as a long operation starts it
    for (const char* expected : {"#00ff00", "#ff0000", "#00ff00"}) {
        fireTimer(editor(), QStringLiteral("tmrAttendere"));
        EXPECT_TRUE(colour().contains(QLatin1String(expected))) << expected;
    }
    click(editor(), QStringLiteral("picAnnulla"));
}

// A mode without playlists, or player type 1, gives message 0050046, and a missing master gives
// 0050047. Each refusal leaves no working copy and keeps the opener shown.
TEST_F(EditorWindowTest, ProjectsItCannotEditAreRefusedWithAMessage)
{
    const struct {
        const char* name;
        int type, mode;
        bool removeMaster;
        const char* message;
    } cases[] = {
        {"a mode without playlists", 4, 2, false, "0050046"},
        {"player type 1", 1, 4, false, "0050046"},
        {"playlist.mdb missing", 4, 5, true, "0050047"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kind(c.type, c.mode);
        if (c.removeMaster)
            QFile::remove(m_master);
        SiNoSeen seen;
        answerNextSiNo(SiNoAnswer::Yes, &seen);
        EXPECT_FALSE(open());
        EXPECT_TRUE(seen.shown);
        EXPECT_TRUE(seen.text.startsWith(LeggiStringaLingua(c.message)));
        EXPECT_FALSE(editor().isLoaded());
        EXPECT_TRUE(m_opener.isVisible());
        EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("/tmpPlaylist.mdb")));
    }
}

// Type 3 modes 5 and 7 list eight entries starting at Playlist 0, mode 6 lists seven starting at
// Monday, and mode 8 lists seven starting at Default playlist. Type 4 mode 6 lists seven starting
// at Playlist 1. Mode 9 shows an empty selector together with the add and remove frame. Each case
// leaves through Cancel before the next one opens.
TEST_F(EditorWindowTest, TheKindDecidesWhatTheWindowShows)
{
    const struct {
        int type, mode;
        bool selector, inputs, addRemove;
        int entries;
        const char* first;
    } cases[] = {
        {2, 3, false, false, false, 0, ""},
        {4, 4, false, false, false, 0, ""},
        {4, 6, true, false, false, 7, "Playlist 1"},
        {3, 5, true, false, false, 8, "Playlist 0"},
        {3, 6, true, false, false, 7, "Monday"},
        {3, 7, true, true, false, 8, "Playlist 0"},
        {3, 8, true, false, false, 7, "Default playlist"},
        {3, 9, true, false, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " mode " << c.mode);
        kind(c.type, c.mode);
        ASSERT_TRUE(open());
        EXPECT_EQ(shown("picfraSelezionePlaylist"), c.selector);
        EXPECT_EQ(shown("picFraIngresso"), c.inputs);
        EXPECT_EQ(shown("picfraAddRemovePL"), c.addRemove);
        EXPECT_EQ(selector()->count(), c.entries);
        if (c.entries > 0) {
            EXPECT_EQ(selector()->currentIndex(), 0);
            EXPECT_EQ(selector()->currentText(), QLatin1String(c.first));
        }
        // When the input boxes show, the selector stands wholly to their right.
        if (c.inputs) {
            EXPECT_GT(ctl<QWidget>(QStringLiteral("picfraSelezionePlaylist"))->x(),
                      ctl<QWidget>(QStringLiteral("picFraIngresso"))->geometry().right());
        }
        click(editor(), QStringLiteral("picAnnulla"));
    }
}

// Checking boxes 1 and 3 makes code 5, which selects entry 5 and so playlist 6 with its file six1.
// It also lights lamps 1 and 3 red and leaves lamp 2 white. Choosing entry 6 works the other way
// round: code 6, boxes 2 and 3, playlist 7.
TEST_F(EditorWindowTest, InputBoxesAndSelectorFollowEachOther)
{
    kind(3, 7);
    fillMaster(6, 1, QStringLiteral("six"));
    fillMaster(7, 1, QStringLiteral("seven"));
    ASSERT_TRUE(open());
    const auto box = [](int i) { return ctl<QCheckBox>(arrayElementName(QStringLiteral("chkIn"), i)); };
    const auto lamp = [](int i) { return ctl<Shape>(arrayElementName(QStringLiteral("shaIn"), i))->fillColor(); };
    box(1)->click();
    box(3)->click();
    EXPECT_EQ(selector()->currentIndex(), 5);
    EXPECT_EQ(editor().session().current().number(), 6);
    EXPECT_EQ(grid(), QStringList{QStringLiteral("six1")});
    EXPECT_EQ(lamp(1), QColor(Qt::red));
    EXPECT_EQ(lamp(2), QColor(Qt::white));
    EXPECT_EQ(lamp(3), QColor(Qt::red));

    selector()->setCurrentIndex(6);
    EXPECT_FALSE(box(1)->isChecked());
    EXPECT_TRUE(box(2)->isChecked());
    EXPECT_TRUE(box(3)->isChecked());
    EXPECT_EQ(editor().session().current().number(), 7);
    EXPECT_EQ(grid(), QStringList{QStringLiteral("seven1")});
}

// A screen reader names the playlist drop-down by its caption, in the
// language in use, and reads the chosen playlist as its value.
TEST_F(EditorWindowTest, ThePlaylistDropDownIsNamedByItsCaption)
{
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        SCOPED_TRACE(language);
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        openForSave();
        // The accessible name is the caption label's text and the value is the chosen item,
        // checked for entries 0 and 2 in both languages. The caption must differ from the first
        // item, so name and value cannot be mixed up.
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(selector());
        const QString caption = textOf(editor(), QStringLiteral("lblSelectPlaylist"));
        for (const int entry : {0, 2}) {
            selector()->setCurrentIndex(entry);
            EXPECT_EQ(list->text(QAccessible::Name), caption);
            EXPECT_EQ(list->text(QAccessible::Value), selector()->itemText(entry));
        }
        EXPECT_NE(caption, selector()->itemText(0));
        click(editor(), QStringLiteral("lblAnnulla"));
    }
}

TEST_F(EditorWindowTest, TheAddButtonBelongsToTheFileNowChosenAndAccepted)
{
    // a.mp3, b.mp3 and d.mp3 are accepted, and the layer 2 c.mp3 is refused. Add shows only after
    // tmrInfoMp3 has read the file chosen now and accepted it; until then a click on it adds
    // nothing.
    const QString music = mp3(QStringLiteral("music"), QStringLiteral("a.mp3"), accepted());
    mp3(QStringLiteral("music"), QStringLiteral("b.mp3"), accepted());
    mp3(QStringLiteral("music"), QStringLiteral("c.mp3"), layer2());
    const QString other = mp3(QStringLiteral("other"), QStringLiteral("d.mp3"), accepted());
    ASSERT_TRUE(open());
    const auto addShown = [] { return shown("cmdAggiungiFile"); };

    // Three quick choices: only the last is read, and it is refused.
    choose(music, QStringLiteral("a.mp3"));
    choose(music, QStringLiteral("b.mp3"));
    choose(music, QStringLiteral("c.mp3"));
    EXPECT_FALSE(addShown());
    // The timer reads only c.mp3, the last choice, so Add stays hidden.
    fireTimer(editor(), QStringLiteral("tmrInfoMp3"));
    EXPECT_FALSE(addShown());
    click(editor(), QStringLiteral("cmdAggiungiFile"));
    EXPECT_TRUE(grid().isEmpty());

    choose(music, QStringLiteral("a.mp3"));
    fireTimer(editor(), QStringLiteral("tmrInfoMp3"));
    EXPECT_TRUE(addShown());
    // Another choice, or another folder, takes the verdict away at once.
    choose(music, QStringLiteral("b.mp3"));
    EXPECT_FALSE(addShown());
    click(editor(), QStringLiteral("cmdAggiungiFile"));
    EXPECT_TRUE(grid().isEmpty());
    fireTimer(editor(), QStringLiteral("tmrInfoMp3"));
    click(editor(), QStringLiteral("cmdAggiungiFile"));
    // Two clicks add b.mp3 twice, since a file may stand twice in a playlist.
    click(editor(), QStringLiteral("cmdAggiungiFile"));
    EXPECT_EQ(grid(), QStringList({QStringLiteral("b.mp3"), QStringLiteral("b.mp3")}));
    ctl<FolderList>(QStringLiteral("DirDirectoryMp3"))->setPath(other);
    EXPECT_FALSE(addShown());
}

TEST_F(EditorWindowTest, AddAllStopsAtTheLimitWithItsMessage)
{
    // 498 rows leave room for two, so only 1.mp3 and 2.mp3 go in. The limit message 0050026,
    // titled 0050027, shows once, and row 499, the last, is current with the grid shown and the
    // window enabled.
    fillMaster(1, 498);
    QString music;
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"})
        music = mp3(QStringLiteral("music"), QLatin1String(name), accepted());
    ASSERT_TRUE(open());
    ctl<FolderList>(QStringLiteral("DirDirectoryMp3"))->setPath(music);
    // A close asked for while the files are read is refused.
    bool closed = true;
    // The zero-delay shot runs inside the add's own event loop, so its unload comes while files
    // are being read and must return false.
    QTimer::singleShot(0, &editor(), [&] { closed = editor().unload(); });
    click(editor(), QStringLiteral("cmdAggiungiTuttiFiles"));
    EXPECT_FALSE(closed);
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_EQ(m_fake->messages.first().text, LeggiStringaLingua("0050026"));
    EXPECT_EQ(m_fake->messages.first().title, LeggiStringaLingua("0050027"));
    EXPECT_EQ(grid().size(), 500);
    EXPECT_EQ(grid().last(), QStringLiteral("2.mp3"));
    EXPECT_EQ(ctl<QTableView>(QStringLiteral("grdPlaylist"))->currentIndex().row(), 499);
    EXPECT_TRUE(shown("grdPlaylist"));
    EXPECT_TRUE(editor().widget()->isEnabled());
}

// Adding many files shows the hourglass and, once it lasts, the progress
// window; its Cancel stops the add and keeps the files added before it.
TEST_F(EditorWindowTest, AddAllShowsItsProgressAndACancelKeepsWhatCameBefore)
{
    QString music;
    for (const char* name : {"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"})
        music = mp3(QStringLiteral("music"), QLatin1String(name), accepted());
    ASSERT_TRUE(open());
    ctl<FolderList>(QStringLiteral("DirDirectoryMp3"))->setPath(music);
    const int delay = progressWindowDelay();
    // A delay of zero shows the progress window at once; the old delay is put back after the add.
    setProgressWindowDelayForTests(0); // as if the add lasted more than a second
    int busyMeanwhile = 0;
    QString stage;
    // The user clicks Cancel as soon as the progress window shows.
    QTimer user;
    user.setInterval(0);
    QObject::connect(&user, &QTimer::timeout, [&] {
        frmProgress& progress = frmProgress::instance();
        if (!progress.isLoaded())
            return;
        user.stop();
        busyMeanwhile = m_fake->busyDepth;
        stage = progress.control<QLabel>(QStringLiteral("lblOperazione"))->text();
        click(progress, QStringLiteral("picAnnulla"));
    });
    user.start();
    click(editor(), QStringLiteral("cmdAggiungiTuttiFiles"));
    user.stop();
    setProgressWindowDelayForTests(delay);
    // Cancel came after the first file, so only 1.mp3 stays. No message shows, the busy depth is
    // back to 0 and the window is enabled.
    EXPECT_GT(busyMeanwhile, 0);
    EXPECT_EQ(stage, LeggiStringaLingua("0070021"));
    EXPECT_EQ(grid(), QStringList({QStringLiteral("1.mp3")}));
    EXPECT_FALSE(frmProgress::instance().isLoaded());
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(m_fake->busyDepth, 0);
    EXPECT_TRUE(editor().widget()->isEnabled());
}

TEST_F(EditorWindowTest, NamedPlaylistsAreAddedUnderFreeNamesAndRemovedWithTheirFiles)
{
    // Mode 9 starts with an empty selector, and add all without a playlist shows the notice titled
    // 0050039. The first name is trimmed to Rock. ROCK is refused as taken despite the different
    // case, with message 0150007, and the dialog comes back for Pop.
    kind(3, 9);
    const QString music = mp3(QStringLiteral("music"), QStringLiteral("a.mp3"), accepted());
    ASSERT_TRUE(open());
    EXPECT_TRUE(shown("picfraSelezionePlaylist"));
    EXPECT_EQ(selector()->count(), 0);

    // Nothing can be added while there is no playlist.
    SiNoSeen none;
    answerNextSiNo(SiNoAnswer::Yes, &none);
    ctl<FolderList>(QStringLiteral("DirDirectoryMp3"))->setPath(music);
    click(editor(), QStringLiteral("cmdAggiungiTuttiFiles"));
    EXPECT_EQ(none.title, LeggiStringaLingua("0050039"));

    // Each call queues one handler that types the name into the next name dialog and presses OK.
    const auto typeName = [](const QString& name) {
        whenModalShows([name] {
            frmPlaylistName::instance().control<QLineEdit>(QStringLiteral("txtNomePlaylist"))->setText(name);
            click(frmPlaylistName::instance(), QStringLiteral("picOk"));
        });
    };
    typeName(QStringLiteral(" Rock "));
    click(editor(), QStringLiteral("lblAggiungi"));
    typeName(QStringLiteral("ROCK"));
    SiNoSeen taken;
    answerNextSiNo(SiNoAnswer::Yes, &taken);
    typeName(QStringLiteral("Pop"));
    click(editor(), QStringLiteral("picAggiungiPL"));
    EXPECT_EQ(taken.text, LeggiStringaLingua("0150007"));
    // Every queued handler has run. The selector sorts Pop before Rock and shows Pop, the second
    // playlist made, as number 2.
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_EQ(selector()->count(), 2);
    EXPECT_EQ(selector()->itemText(0), QStringLiteral("Pop"));
    EXPECT_EQ(selector()->itemText(1), QStringLiteral("Rock"));
    EXPECT_EQ(selector()->currentText(), QStringLiteral("Pop"));
    EXPECT_EQ(editor().session().current().number(), 2);

    click(editor(), QStringLiteral("cmdAggiungiTuttiFiles"));
    EXPECT_EQ(grid(), QStringList{QStringLiteral("a.mp3")});

    // Removing asks; No keeps it, Yes removes it with its file.
    answerNextSiNo(SiNoAnswer::No);
    click(editor(), QStringLiteral("picRimuoviPL"));
    EXPECT_EQ(selector()->count(), 2);
    SiNoSeen question;
    // The removal question ends with the quoted name. Yes removes Pop together with its rows, so
    // playlist 2 has none left and Rock is chosen.
    answerNextSiNo(SiNoAnswer::Yes, &question);
    click(editor(), QStringLiteral("picRimuoviPL"));
    EXPECT_TRUE(question.text.endsWith(QStringLiteral(" 'Pop'?")));
    EXPECT_EQ(selector()->currentText(), QStringLiteral("Rock"));
    EXPECT_TRUE(entries(editor().session().db(), 2).isEmpty());

    // Removing Rock, the last playlist, empties the selector, the grid and the count.
    answerNextSiNo(SiNoAnswer::Yes);
    click(editor(), QStringLiteral("picRimuoviPL"));
    EXPECT_EQ(selector()->count(), 0);
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_EQ(textOf(editor(), QStringLiteral("lblPlaylistFiles")), QStringLiteral("Playlist files-max 500: 0"));
    // Neither add reaches the removed playlist's number: each says there is no playlist.
    choose(music, QStringLiteral("a.mp3"));
    fireTimer(editor(), QStringLiteral("tmrInfoMp3"));
    ASSERT_TRUE(shown("cmdAggiungiFile"));
    for (const char* add : {"cmdAggiungiFile", "cmdAggiungiTuttiFiles"}) {
        SiNoSeen refused;
        answerNextSiNo(SiNoAnswer::Yes, &refused);
        click(editor(), QLatin1String(add));
        EXPECT_EQ(refused.title, LeggiStringaLingua("0050039")) << add;
    }
    EXPECT_TRUE(grid().isEmpty());
    EXPECT_TRUE(entries(editor().session().db(), 1).isEmpty());
    // Import is refused without a word, before any dialog.
    click(editor(), QStringLiteral("picImporta"));
    EXPECT_TRUE(m_fake->fileDialogs.isEmpty());
}

// While the name dialog stands over the editor, a screen reader's press on
// the editor's Save neither saves nor closes it: the name typed then makes
// its playlist in the editor still open.
TEST_F(EditorWindowTest, WhileTheNameDialogShowsTheEditorTakesNoPress)
{
    kind(3, 9);
    ASSERT_TRUE(open());
    // A screen reader's press on lblSave comes while the name dialog is up. reactionsToEveryPress
    // collects what each editor control does when pressed, and it must be nothing, so the editor
    // is still loaded when Rock is made.
    QStringList reactions;
    whenModalShows([&] {
        pressAccessibly(ctl<QWidget>(QStringLiteral("lblSave")));
        reactions = reactionsToEveryPress(editor().widget());
        frmPlaylistName::instance().control<QLineEdit>(QStringLiteral("txtNomePlaylist"))->setText(QStringLiteral("Rock"));
        click(frmPlaylistName::instance(), QStringLiteral("picOk"));
    });
    click(editor(), QStringLiteral("picAggiungiPL"));
    EXPECT_EQ(reactions, QStringList());
    ASSERT_TRUE(editor().isLoaded());
    EXPECT_EQ(selector()->count(), 1);
    EXPECT_EQ(selector()->currentText(), QStringLiteral("Rock"));
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(EditorWindowTest, NameDialogCountsCharactersAndTellsWhyANameIsRefused)
{
    // A new name has 8 characters left, OK on an empty box keeps the dialog open, and typing then
    // clearing shows the warning. Each refused name stays in the box, with the dialog open and a
    // warning that fits its label. Nine characters are cut to eight, and Escape answers an empty
    // string and unloads the dialog.
    const auto warn = [] { return frmPlaylistName::instance().control<ClickableLabel>(QStringLiteral("lblWarn")); };
    const auto box = [] { return frmPlaylistName::instance().control<QLineEdit>(QStringLiteral("txtNomePlaylist")); };
    QString answer = QStringLiteral("unset");
    whenModalShows([&] {
        EXPECT_TRUE(warn()->isHidden());
        EXPECT_EQ(textOf(frmPlaylistName::instance(), QStringLiteral("lblCaratteriDisponibili")),
                  QStringLiteral("Characters left: 8"));
        click(frmPlaylistName::instance(), QStringLiteral("picOk"));
        EXPECT_TRUE(frmPlaylistName::instance().isVisible());
        box()->setText(QStringLiteral("a"));
        box()->setText(QString());
        EXPECT_FALSE(warn()->isHidden());
        // Each refused name is told what is wrong with it; the box keeps it.
        const QString forbidden = LeggiStringaLingua("0150006") + QStringLiteral("\n \\ / : ? \" < > | *");
        const struct {
            const char* typed;
            QString told;
        } refused[] = {
            {"a/b", forbidden},
            {"a*b", forbidden},
            {"a\tb", LeggiStringaLingua("9011520")},
            {"..", LeggiStringaLingua("9011521")},
            {" . ", LeggiStringaLingua("9011521")},
            {"A_local_", LeggiStringaLingua("0150008")},
        };
        for (const auto& r : refused) {
            box()->setText(QLatin1String(r.typed));
            click(frmPlaylistName::instance(), QStringLiteral("lblOk"));
            EXPECT_EQ(warn()->text(), r.told) << r.typed;
            EXPECT_FALSE(warn()->isHidden()) << r.typed;
            // The wrapped warning's height must fit the label's content height, or its end would
            // be hidden.
            const QRect room = warn()->contentsRect();
            EXPECT_LE(warn()->fontMetrics().boundingRect(room, Qt::TextWordWrap, r.told).height(), room.height())
                << r.typed << ": the warning is cut";
            EXPECT_EQ(box()->text(), QLatin1String(r.typed));
            EXPECT_TRUE(frmPlaylistName::instance().isVisible()) << r.typed;
        }
        box()->setText(QStringLiteral("123456789"));
        EXPECT_EQ(box()->text(), QStringLiteral("12345678"));
        EXPECT_EQ(textOf(frmPlaylistName::instance(), QStringLiteral("lblCaratteriDisponibili")),
                  QStringLiteral("Characters left: 0"));
        pressKey(box(), Qt::Key_Escape);
    });
    answer = frmPlaylistName::askPlaylistName();
    EXPECT_EQ(answer, QString());
    EXPECT_FALSE(frmPlaylistName::instance().isLoaded());
}

TEST_F(EditorWindowTest, ImportAddsTheAcceptedFilesOfTheChosenLists)
{
    mp3(QStringLiteral("lists"), QStringLiteral("1.mp3"), accepted());
    mp3(QStringLiteral("lists"), QStringLiteral("2.mp3"), layer2());
    mp3(QStringLiteral("lists/sub"), QStringLiteral("3.mp3"), accepted());
    // The list's #EXT lines are skipped and its paths are taken from the list's folder. The layer
    // 2 file and the missing one are dropped, leaving 1.mp3 and 3.mp3, the second with folder
    // lists/sub/.
    writeFile(QStringLiteral("lists/a.m3u"), "#EXTM3U\n#EXTINF:1,One\n1.mp3\n2.mp3\nsub/3.mp3\nmissing.mp3\n");
    ASSERT_TRUE(open());
    // One answer is queued for the file dialog, so the later Import click finds none.
    m_fake->filesAnswers.enqueue({path(QStringLiteral("lists/a.m3u"))});
    click(editor(), QStringLiteral("lblImporta"));
    EXPECT_EQ(grid(), QStringList({QStringLiteral("1.mp3"), QStringLiteral("3.mp3")}));
    const RowSet& rows = editor().session().current().rows();
    EXPECT_EQ(rows.value(1, QStringLiteral("FilePath")).toString(), path(QStringLiteral("lists/sub/")));
    EXPECT_EQ(textOf(editor(), QStringLiteral("lblPlaylistFiles")), QStringLiteral("Playlist files-max 500: 2"));

    // A cancelled dialog changes nothing.
    click(editor(), QStringLiteral("picImporta"));
    EXPECT_EQ(grid().size(), 2);
}

TEST_F(EditorWindowTest, RowPreviewPlaysTheRowsFileOrNamesTheMissingOne)
{
    const QString music = mp3(QStringLiteral("music"), QStringLiteral("a.mp3"), accepted());
    {
        ProjectDatabase master;
        ASSERT_TRUE(master.open(m_master).isOk());
        // Rows go straight into the master: a.mp3 in the music folder and gone.mp3 in a folder
        // that does not exist.
        ASSERT_TRUE(master.executeForEach(QStringLiteral("INSERT INTO [List] ([FileName],[FilePath],[Pos],[NPlaylist]) "
                                                         "VALUES (?,?,?,1)"),
                                          {{QStringLiteral("a.mp3"), music + QLatin1Char('/'), 1},
                                           {QStringLiteral("gone.mp3"), QStringLiteral("/no/such/folder/"), 2}})
                        .isOk());
    }
    ASSERT_TRUE(open());
    // The row preview plays on player 1.
    click(editor(), QStringLiteral("cmdPlayMp3"));
    EXPECT_TRUE(m_fake->players[1].isPlaying());
    click(editor(), QStringLiteral("cmdStopMp3"));
    EXPECT_FALSE(m_fake->players[1].isPlaying());

    ctl<QTableView>(QStringLiteral("grdPlaylist"))->setCurrentIndex(ctl<QTableView>(QStringLiteral("grdPlaylist"))->model()->index(1, 0));
    SiNoSeen seen;
    answerNextSiNo(SiNoAnswer::Yes, &seen);
    click(editor(), QStringLiteral("cmdPlayMp3"));
    // The notice ends with the missing file's full path.
    EXPECT_TRUE(seen.text.endsWith(QStringLiteral("\n/no/such/folder/gone.mp3")));

    // Both previews stop when the editor closes.
    ctl<QTableView>(QStringLiteral("grdPlaylist"))->setCurrentIndex(ctl<QTableView>(QStringLiteral("grdPlaylist"))->model()->index(0, 0));
    click(editor(), QStringLiteral("cmdPlayMp3"));
    ASSERT_TRUE(m_fake->players[1].isPlaying());
    // Closing with Cancel stops both players, 0 and 1.
    click(editor(), QStringLiteral("picAnnulla"));
    EXPECT_FALSE(m_fake->players[0].isPlaying());
    EXPECT_FALSE(m_fake->players[1].isPlaying());
}

// While the save's question is up, the close box and a second Save leave the editor loaded. No
// then lets the save write both lists, drop the working copy and give g1 the alias P03-001.mp3.
TEST_F(EditorWindowTest, SaveCommitsClosesTheEditorAndTakesNoInputMeanwhile)
{
    openForSave();
    bool stillLoaded = false;
    whenModalShows([&] {
        editor().widget()->close();           // the close box
        click(editor(), QStringLiteral("picSave")); // a second Save
        stillLoaded = editor().isLoaded();
        click(frmSiNo::instance(), QStringLiteral("cmdNo"));
    });

    click(editor(), QStringLiteral("picSave"));

    EXPECT_TRUE(stillLoaded);
    EXPECT_EQ(pendingModalActions(), 0);
    EXPECT_FALSE(editor().isLoaded());
    EXPECT_TRUE(m_opener.isVisible());
    EXPECT_EQ(readFile(QStringLiteral("project/1.m3u")), "P01-001\r\nP01-002\r\n");
    EXPECT_EQ(readFile(QStringLiteral("project/3.m3u")), "P03-001\r\n");
    EXPECT_FALSE(QFileInfo::exists(m_project + QStringLiteral("/tmpPlaylist.mdb")));
    ProjectDatabase master;
    ASSERT_TRUE(master.open(m_master).isOk());
    QVariant alias;
    ASSERT_TRUE(master.lookup(QStringLiteral("SELECT [Alias] FROM [List] WHERE [FileName]='g1'"), {}, &alias).isOk());
    EXPECT_EQ(alias.toString(), QStringLiteral("P03-001.mp3"));
}

// Report asks once to open the page and shows no message.
TEST_F(EditorWindowTest, ReportWritesThePageAndOpensIt)
{
    openForSave();
    click(editor(), QStringLiteral("picReport"));
    ASSERT_EQ(m_fake->opened.size(), 1);
    EXPECT_EQ(m_fake->opened.first(), m_project + QStringLiteral("/Playlist.htm"));
    EXPECT_TRUE(readFile(QStringLiteral("project/Playlist.htm")).contains("g1<BR>"));
    EXPECT_TRUE(editor().isLoaded());
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

TEST_F(EditorWindowTest, ReportThatNothingCanOpenIsNamedToTheUser)
{
    openForSave();
    // With no program to open the page, one message names its path and the editor stays loaded.
    m_fake->noDefaultApp = true;
    click(editor(), QStringLiteral("picReport"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages.first().text.contains(m_project + QStringLiteral("/Playlist.htm")));
    EXPECT_TRUE(editor().isLoaded());
}

} // namespace
