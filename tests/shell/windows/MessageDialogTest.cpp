/*
 * Tests the yes/no dialog frmSiNo as its callers reach it, through askYesNo, showNotice, or load
 * and show. Each case queues an action with whenModalShows or answerNextSiNo; the action runs
 * while the dialog is modal, records what it shows, and then answers by a click, the close box or
 * Enter. After the call returns, the case checks the returned answer,
 * state().answers.RispostaSiNo, and that the dialog has been unloaded. A notice has one button and
 * a question has two, and the layout and colour tests compare the two forms.
 */
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/Style.h"
#include "shell/windows/frmSiNo.h"
#include "shell/ProgramState.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowHelpers.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>

namespace {

// SetUp copies the resources and selects the English language file, so the expected captions
// "Yes", "No" and "OK" come from that file.
class MessageDialogTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        copyResources();
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    }
    // There is one shared dialog instance, so whatever one case leaves loaded or set is what the
    // next case finds.
    static frmSiNo& dlg() { return frmSiNo::instance(); }
    static QWidget* ctl(const char* name) { return dlg().control<QWidget>(QLatin1String(name)); }
    static void pressEnter()
    {
        // Only a key press is sent, with no release. sendEvent delivers it at once, so the action
        // can check the dialog's state on the very next line.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(dlg().widget(), &press);
    }
};

TEST_F(MessageDialogTest, QuestionIsAnsweredByEachPartOfTheButtonsOrLeftByTheCloseBox)
{
    // Each yes part (button, picture, label) must answer 1, each no part must answer 2, and the
    // close box answers 0.
    const std::pair<const char*, int> cases[] = {
        {"cmdSi", 1}, {"picSi", 1}, {"lblYes", 1}, {"cmdNo", 2}, {"picCancel", 2}, {"lblNo", 2}, {"close", 0},
    };
    for (const auto& [control, expected] : cases) {
        state().answers.RispostaSiNo = 9; // the question itself starts from 0
        SiNoSeen seen;
        // control is copied into the capture list because a structured binding cannot be captured
        // by a lambda before C++20.
        whenModalShows([&, control = control] {
            seen.title = dlg().widget()->windowTitle();
            seen.text = wholeText(dlg().control<QLabel>(QStringLiteral("lblNota")));
            seen.color = dlg().noteColour();
            seen.yesCaption = dlg().control<QLabel>(QStringLiteral("lblYes"))->text();
            seen.noCaption = dlg().control<QLabel>(QStringLiteral("lblNo"))->text();
            if (QLatin1String(control) == QLatin1String("close"))
                dlg().widget()->close();
            else
                dlg().control<ClickableLabel>(QLatin1String(control))->click();
        });
        // The answer comes back twice, as the return value and in RispostaSiNo. The control name
        // is streamed with each check so a failure shows which part was clicked.
        EXPECT_EQ(askYesNo(QStringLiteral("Delete"), QStringLiteral("Delete the file?")), expected) << control;
        EXPECT_EQ(state().answers.RispostaSiNo, expected) << control;
        EXPECT_FALSE(dlg().isLoaded()) << control;
        EXPECT_EQ(seen.title, QStringLiteral("Delete"));
        EXPECT_EQ(seen.text, QStringLiteral("Delete the file?"));
        // The question's note colour equals colorFromValue(0xBC8338) in the MessageColour test
        // below.
        EXPECT_EQ(seen.color, QColor(56, 131, 188));
        EXPECT_EQ(seen.yesCaption, QStringLiteral("Yes"));
        EXPECT_EQ(seen.noCaption, QStringLiteral("No"));
    }
}

// Enter must not answer a question. The dialog is still modal after the key, and only the later
// click on lblNo ends it with 2.
TEST_F(MessageDialogTest, EnterIsSwallowedInAQuestion)
{
    bool stillOpen = false;
    whenModalShows([&] {
        pressEnter();
        stillOpen = dlg().isModalShowing();
        dlg().control<ClickableLabel>(QStringLiteral("lblNo"))->click();
    });
    EXPECT_EQ(askYesNo(QStringLiteral("Q"), QStringLiteral("Sure?")), 2);
    EXPECT_TRUE(stillOpen);
}

// Passing true as the last showNotice argument gives the orange note colour. The single yes button
// is centred, No is hidden, and Enter answers 1 even though it is swallowed in a question.
TEST_F(MessageDialogTest, ErrorNoticeHasOneCentredButtonAnsweredByEnter)
{
    int buttonLeft = -1;
    bool noVisible = true;
    SiNoSeen seen;
    whenModalShows([&] {
        seen.text = wholeText(dlg().control<QLabel>(QStringLiteral("lblNota")));
        seen.color = dlg().noteColour();
        seen.yesCaption = dlg().control<QLabel>(QStringLiteral("lblYes"))->text();
        buttonLeft = ctl("cmdSi")->x();
        noVisible = ctl("cmdNo")->isVisible();
        pressEnter();
    });
    // Starting from 0 means a 1 afterwards can only come from the Enter press.
    state().answers.RispostaSiNo = 0;
    showNotice(QStringLiteral("Error"), QStringLiteral("The card is full"), QStringLiteral("OK"), true);
    EXPECT_EQ(state().answers.RispostaSiNo, 1);
    EXPECT_FALSE(dlg().isLoaded());
    EXPECT_EQ(seen.text, QStringLiteral("The card is full"));
    EXPECT_EQ(seen.color, QColor(255, 128, 0));
    EXPECT_EQ(seen.yesCaption, QStringLiteral("OK"));
    EXPECT_FALSE(noVisible);
    EXPECT_EQ(buttonLeft, tw(1785)); // (6705 - 3135) / 2 twips
}

// The blue along the bottom is all answer: in a question the band joins the
// two buttons without a seam, in a notice the one button stands alone, as
// large as a question's, with nothing blue beside it that would not answer.
TEST_F(MessageDialogTest, TheBlueAlongTheBottomIsExactlyTheButtons)
{
    // yes and no hold the button geometries at the moment of the grab. no stays null in a notice,
    // where cmdNo is hidden.
    struct Seen {
        QImage image;
        QRect yes, no;
    };
    const auto look = [](Seen* seen) {
        whenModalShows([seen] {
            seen->image = dlg().widget()->grab().toImage();
            seen->yes = ctl("cmdSi")->geometry();
            seen->no = ctl("cmdNo")->isVisible() ? ctl("cmdNo")->geometry() : QRect();
            dlg().control<ClickableLabel>(QStringLiteral("cmdSi"))->click();
        });
    };
    const QColor blue = frmSiNo::designColour();
    // Samples a pixel on the top row of the yes button, at column x, and compares it with the
    // design colour.
    const auto isBlue = [&](const Seen& s, int x) { return QColor(s.image.pixel(x, s.yes.top())) == blue; };

    Seen question;
    look(&question);
    askYesNo(QStringLiteral("Q"), QStringLiteral("Sure?"));
    ASSERT_FALSE(question.no.isNull());
    // gap is the midpoint between No's right edge and Yes's left edge, for example (200 + 210) / 2
    // = 205. Being blue there shows the band has no seam between the buttons.
    const int gap = (question.no.right() + question.yes.left()) / 2;
    for (const int x : {question.no.left() + 8, gap, question.yes.center().x()})
        EXPECT_TRUE(isBlue(question, x)) << "x " << x << " on the top edge of the band";

    Seen notice;
    look(&notice);
    showNotice(QStringLiteral("N"), QStringLiteral("Done"), QStringLiteral("OK"));
    EXPECT_EQ(notice.yes.size(), question.yes.size());
    EXPECT_TRUE(isBlue(notice, notice.yes.center().x()));
    // Eight pixels outside either edge of the lone button must not be blue, so the blue never
    // reaches past the button that answers.
    for (const int x : {notice.yes.left() - 8, notice.yes.right() + 8})
        EXPECT_FALSE(isBlue(notice, x)) << "x " << x << " beside the one button";
}

TEST_F(MessageDialogTest, ShowingAfterANoticeStartsFromTheDesignAgain)
{
    SiNoSeen notice;
    // The queued Yes closes the notice and fills in notice with what the dialog showed.
    answerNextSiNo(SiNoAnswer::Yes, &notice);
    showNotice(QStringLiteral("Info"), QStringLiteral("Saved"), QStringLiteral("Close"));
    EXPECT_TRUE(notice.oneButton);
    EXPECT_EQ(notice.color, QColor(56, 131, 188));

    // Loaded and shown the way the callers written from the window's own
    // description do it: the design title stays.
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    SiNoSeen again;
    answerNextSiNo(SiNoAnswer::No, &again);
    frmSiNo& f = dlg();
    f.load();
    f.control<QLabel>(QStringLiteral("lblNota"))->setText(QStringLiteral("Nota?"));
    // Resetting to 0 makes the expected 2 prove that the queued No answered this show.
    state().answers.RispostaSiNo = 0;
    f.show(true);
    EXPECT_EQ(state().answers.RispostaSiNo, 2);
    EXPECT_FALSE(again.oneButton);
    EXPECT_EQ(again.title, QStringLiteral("Question"));
    EXPECT_EQ(again.yesCaption, QStringLiteral("Sì"));
    EXPECT_EQ(again.noCaption, QStringLiteral("No"));
    EXPECT_EQ(again.color, QColor(56, 131, 188));
    // Both queued answers must have been used: none is left over for a later case.
    EXPECT_EQ(pendingModalActions(), 0);
}

// A notice names a file so that the user can find it: a long path, also one
// without a blank to break at, shows whole, wrapped inside the window, which
// grows to hold it; a message taller than the screen scrolls, still whole.
TEST_F(MessageDialogTest, ANoticeShowsEveryNameWholeWrappedNeverCut)
{
    // The folder (60 'd's) and the file name (246 'n's) make a path with no blank in it and longer
    // than any line, so wrapping must break inside words.
    const QString folder = QStringLiteral("/home/someone/Music/") + QString(60, QLatin1Char('d')) + QLatin1Char('/');
    const QString file = folder + QString(246, QLatin1Char('n')) + QStringLiteral(".mp3");
    const QString oneFile = QStringLiteral("This file is not an MP3 audio file:\n") + file;
    QString manyFiles;
    // Sixty newline-terminated copies of the path make the second message taller than the screen.
    for (int i = 0; i < 60; ++i)
        manyFiles += file + QLatin1Char('\n');
    for (const QString& message : {oneFile, manyFiles}) {
        struct {
            QString shown, whole;
            int lineWidth = 0, textHeight = 0, room = 0, windowHeight = 0, buttonTop = 0, noteBottom = 0;
            bool inside = false;
        } seen;
        whenModalShows([&] {
            const auto* note = dlg().control<QLabel>(QStringLiteral("lblNota"));
            seen.shown = note->text();
            seen.whole = wholeText(note);
            const QRect box = note->contentsRect();
            for (const QString& line : seen.shown.split(QLatin1Char('\n')))
                seen.lineWidth = std::max(seen.lineWidth, note->fontMetrics().horizontalAdvance(line));
            // The wrapped height is measured at the note's content width with an unbounded height
            // of 1 << 20, so nothing is clipped in the measure.
            seen.textHeight = note->fontMetrics().boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, seen.shown).height();
            seen.room = box.width();
            seen.inside = note->rect().contains(QRect(QPoint(), QSize(seen.lineWidth, seen.textHeight)));
            seen.windowHeight = dlg().widget()->height();
            seen.buttonTop = ctl("cmdSi")->y();
            // When the note is not a direct child of the dialog, as when the message scrolls, the
            // widget two levels up supplies the bottom edge compared with the button's top.
            seen.noteBottom = note->parentWidget() == dlg().widget() ? note->geometry().bottom()
                                                                     : note->parentWidget()->parentWidget()->geometry().bottom();
            pressEnter();
        });
        showNotice(QStringLiteral("Error"), message, QStringLiteral("OK"), true);
        const auto withoutBlanks = [](QString t) { return t.remove(QRegularExpression(QStringLiteral("\\s"))); };
        // The shown text may carry inserted line breaks, so this check ignores whitespace.
        // wholeText must still give back the message exactly.
        EXPECT_TRUE(withoutBlanks(seen.shown) == withoutBlanks(message)) << "shown: " << seen.shown.right(120).toStdString();
        EXPECT_EQ(seen.whole, message);
        EXPECT_LE(seen.lineWidth, seen.room);
        EXPECT_TRUE(seen.inside);
        EXPECT_LT(seen.noteBottom, seen.buttonTop);
        EXPECT_LE(seen.windowHeight, QGuiApplication::primaryScreen()->availableGeometry().height());
    }
}

TEST(MessageColour, ValuesAreBlueGreenRed)
{
    // The low byte is red: 33023 is 0x0080FF, giving red 255, green 128, blue 0. 0xBC8338 gives
    // red 0x38 = 56, green 0x83 = 131, blue 0xBC = 188.
    EXPECT_EQ(colorFromValue(33023), QColor(255, 128, 0));
    EXPECT_EQ(colorFromValue(0xBC8338), QColor(56, 131, 188));
}

} // namespace
