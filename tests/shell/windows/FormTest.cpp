#include "shell/windows/Builder.h"
#include "shell/windows/Form.h"
#include "shell/windows/BusyWindow.h"
#include "shell/windows/Style.h"
#include "shell/windows/WindowInput.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <gtest/gtest-spi.h>

#include <QApplication>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QMessageBox>
#include <QPushButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>

namespace {

class frmProbe final : public Form {
public:
    frmProbe() : Form(QStringLiteral("frmProbe")) {}
    int loads = 0, unloads = 0;
    bool refuseCloseBox = false;
    QList<UnloadMode> asked;
    int keptValue = 0; // a window variable: survives unloads

protected:
    void buildControls(Builder& b) override { b.checkBox(QStringLiteral("chkProbe"), QStringLiteral("design"), 0, {0, 0, 900, 300}); }
    void onLoad() override { ++loads; }
    bool onQueryUnload(UnloadMode mode) override
    {
        asked << mode;
        return !(refuseCloseBox && mode == UnloadMode::CloseBox);
    }
    void onUnload() override { ++unloads; }
};

class FormTest : public ProgramFolderTest {};

TEST_F(FormTest, ShowLoadsOnceHideKeepsControlsUnloadDestroysThem)
{
    frmProbe f;
    f.show();
    EXPECT_EQ(f.loads, 1);
    f.control<QCheckBox>(QStringLiteral("chkProbe"))->setChecked(true);
    f.hide();
    f.show(); // no reload after hide
    EXPECT_EQ(f.loads, 1);
    EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkProbe"))->isChecked());

    f.keptValue = 7;
    EXPECT_TRUE(f.unload());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.unloads, 1);
    EXPECT_EQ(f.control<QCheckBox>(QStringLiteral("chkProbe")), nullptr);

    f.show(); // controls start from their design state again; variables keep theirs
    EXPECT_EQ(f.loads, 2);
    EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkProbe"))->isChecked());
    EXPECT_EQ(f.keptValue, 7);
    f.unload();
}

// A window keeping typed handles on its controls, one of them an array.
class frmHandles final : public Form {
public:
    frmHandles() : Form(QStringLiteral("frmHandles")) {}
    Control<QCheckBox> chkProbe;
    ControlArray<QRadioButton> optProbe;

protected:
    void buildControls(Builder& b) override
    {
        chkProbe = b.checkBox(QStringLiteral("chkProbe"), QStringLiteral("design"), 0, {0, 0, 900, 300});
        optProbe[2] = b.option(QStringLiteral("optProbe"), 2, QStringLiteral("two"), 0, {0, 300, 900, 300});
    }
};

TEST_F(FormTest, HandlesFollowTheLoadAndReadNullFromTheUnloadOn)
{
    frmHandles f;
    EXPECT_EQ(f.chkProbe.get(), nullptr); // never loaded
    EXPECT_EQ(f.optProbe(2), nullptr);
    f.load();
    EXPECT_EQ(f.chkProbe.get(), f.control<QCheckBox>(QStringLiteral("chkProbe")));
    EXPECT_EQ(f.optProbe(2), f.control<QRadioButton>(QStringLiteral("optProbe(2)")));
    EXPECT_EQ(f.optProbe(3), nullptr); // an index never built
    QPointer<QCheckBox> first = f.chkProbe.get();

    // The unloaded controls outlive the unload until the event loop deletes
    // them; the handles let go at once.
    f.unload();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(f.chkProbe.get(), nullptr);
    EXPECT_FALSE(f.chkProbe);
    EXPECT_EQ(f.optProbe(2), nullptr);

    f.load(); // the next load assigns them anew, while the old controls still wait
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(f.chkProbe.get(), first.data());
    EXPECT_EQ(f.chkProbe.get(), f.control<QCheckBox>(QStringLiteral("chkProbe")));
    f.unload();
}

// A window that filters its text box's events, as windows do for keys and
// focus, and counts the events of a text box that is no longer one: QWidget's
// destructor sends the focused control a focus-out when the control is
// already past its own destructor.
class frmFiltering final : public Form {
public:
    explicit frmFiltering(int* dyingEvents = nullptr) : Form(QStringLiteral("frmFiltering")), m_dyingEvents(dyingEvents) {}
    Control<QLineEdit> txtProbe;

    void focusTextBox()
    {
        show();
        QApplication::setActiveWindow(widget());
        txtProbe->setFocus();
        ASSERT_TRUE(txtProbe->hasFocus());
    }

protected:
    void buildControls(Builder& b) override
    {
        txtProbe = b.textBox(QStringLiteral("txtProbe"), {0, 0, 900, 300});
        txtProbe->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_dyingEvents && watched->objectName() == QLatin1String("txtProbe") && !dynamic_cast<QLineEdit*>(watched))
            ++*m_dyingEvents;
        return Form::eventFilter(watched, event);
    }

private:
    int* m_dyingEvents;
};

TEST_F(FormTest, AHandleReadsNullWhileItsControlIsBeingDestroyed)
{
    frmFiltering f;
    f.focusTextBox();
    // Anyone asking the handle while the text box is destroyed.
    struct Asker : QObject {
        const Control<QLineEdit>* handle = nullptr;
        int asked = 0, handedOut = 0;
        bool eventFilter(QObject* watched, QEvent*) override
        {
            if (!dynamic_cast<QLineEdit*>(watched)) {
                ++asked;
                handedOut += handle->get() != nullptr;
            }
            return false;
        }
    } asker;
    asker.handle = &f.txtProbe;
    f.txtProbe->installEventFilter(&asker);

    delete f.txtProbe.get();

    ASSERT_GT(asker.asked, 0);
    EXPECT_EQ(asker.handedOut, 0);
    EXPECT_EQ(f.txtProbe.get(), nullptr);
    f.unload();
}

// The unloaded controls go when the event loop deletes them.
TEST_F(FormTest, AWindowsFiltersSeeNoneOfItsControlsBeingDestroyed)
{
    int dyingEvents = 0;
    frmFiltering f(&dyingEvents);
    f.focusTextBox();
    f.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(dyingEvents, 0);
}

TEST_F(FormTest, QueryUnloadTellsTheCloseBoxFromCodeAndMayRefuseIt)
{
    frmProbe f;
    f.show();
    f.refuseCloseBox = true;
    EXPECT_FALSE(f.widget()->close());
    EXPECT_TRUE(f.isLoaded());
    EXPECT_EQ(f.unloads, 0);
    EXPECT_TRUE(f.unload()); // by code
    EXPECT_EQ(f.asked, (QList<Form::UnloadMode>{Form::UnloadMode::CloseBox, Form::UnloadMode::Code}));
    f.refuseCloseBox = false;
    f.show();
    EXPECT_TRUE(f.widget()->close());
    EXPECT_FALSE(f.isLoaded());
    EXPECT_EQ(f.unloads, 2);
}

TEST_F(FormTest, LastUnloadEndsTheEventLoop)
{
    frmProbe a, b;
    a.show();
    b.show();
    a.unload();
    EXPECT_EQ(m_fake->quitCalls, 0);
    b.unload();
    EXPECT_EQ(m_fake->quitCalls, 1);
}

TEST_F(FormTest, ModalShowReturnsWhenHiddenOrUnloaded)
{
    frmProbe f;
    QTimer::singleShot(0, [&] { f.hide(); });
    f.show(true);
    EXPECT_TRUE(f.isLoaded());
    QTimer::singleShot(0, [&] { f.unload(); });
    f.show(true);
    EXPECT_FALSE(f.isLoaded());
}

// A window using every builder, numbered so that its load localises it.
class frmEvery final : public Form {
public:
    frmEvery() : Form(QStringLiteral("frmEvery"), 19, Help::F1) {}
    QStringList ran;
    int helps = 0;
    void MostraHelp() override { ++helps; }
    void picGo_Click() { ran << QStringLiteral("go"); }
    void optKind_Click(int index) { ran << QStringLiteral("opt%1").arg(index); }
    void chkIn_Click(int index) { ran << QStringLiteral("chk%1").arg(index); }
    void tmrOnce_Timer() { ran << QStringLiteral("tick"); }
    void cmbList_Click() { ran << QStringLiteral("list"); }
    void picBack_Click() { ran << QStringLiteral("back"); }

protected:
    void buildControls(Builder& b) override
    {
        b.window(QStringLiteral("design caption"), 9000, 6000);
        b.label(QStringLiteral("lblTitle"), QStringLiteral("design"), 1, {150, 300, 1500, 300});
        b.pictureButton(QStringLiteral("picGo"), QStringLiteral("lblGo"), QStringLiteral("go"), 2, QStyle::SP_ArrowRight,
                        {150, 750, 3000, 600}, &frmEvery::picGo_Click);
        b.textBox(QStringLiteral("txtValue"), {150, 1500, 1500, 300});
        QGroupBox* frame = b.frame(QStringLiteral("fraKind"), QStringLiteral("design"), 3, {3300, 150, 3000, 1500});
        Builder inFrame = b.in(frame);
        inFrame.option(QStringLiteral("optKind"), 1, QStringLiteral("one"), 0, {150, 300, 1500, 300}, &frmEvery::optKind_Click);
        inFrame.option(QStringLiteral("optKind"), 21, QStringLiteral("two"), 0, {150, 750, 1500, 300}, &frmEvery::optKind_Click);
        for (int i = 1; i <= 2; ++i)
            b.checkBox(QStringLiteral("chkIn"), i, QString(), 0, {6600, 150 + 450 * i, 600, 300}, &frmEvery::chkIn_Click);
        b.dropDownList(QStringLiteral("cmbList"), {150, 2100, 1500, 300}, &frmEvery::cmbList_Click);
        b.timer(QStringLiteral("tmrOnce"), 500, &frmEvery::tmrOnce_Timer, Builder::TimerStart::Running,
                Builder::TimerShot::Once);
        b.timer(QStringLiteral("tmrIdle"), 500, &frmEvery::tmrOnce_Timer);
        b.helpPicture({8100, 150, 600, 600});
        b.escape(&frmEvery::picBack_Click);
    }
};

TEST_F(FormTest, BuildersNamePlaceAndConnectTheControlsAndTheLoadLocalises)
{
    writeFile(QStringLiteral("Language/English.lan"),
              "[Strings]\r\n0190000=Every kind\r\n0190001=Title\r\n0190002=Go on\r\n0190003=Kind\r\n");
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    frmEvery f;
    f.show();
    EXPECT_EQ(f.widget()->windowTitle(), QStringLiteral("Every kind"));
    EXPECT_EQ(textOf(f, QStringLiteral("lblTitle")), QStringLiteral("Title"));
    EXPECT_EQ(textOf(f, QStringLiteral("lblGo")), QStringLiteral("Go on"));
    EXPECT_EQ(textOf(f, QStringLiteral("fraKind")), QStringLiteral("Kind"));
    EXPECT_EQ(f.control<QWidget>(QStringLiteral("lblTitle"))->geometry(), QRect(10, 20, 100, 20));
    EXPECT_EQ(f.widget()->size(), QSize(600, 400));
    // Inside a frame, places are relative to it.
    auto* two = f.control<QRadioButton>(QStringLiteral("optKind(21)"));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->parentWidget()->objectName(), QStringLiteral("fraKind"));
    EXPECT_EQ(two->geometry().topLeft(), QPoint(10, 50));

    // Picture and caption run the same handler; arrays pass their index.
    click(f, QStringLiteral("picGo"));
    click(f, QStringLiteral("lblGo"));
    two->click();
    click(f, QStringLiteral("chkIn(2)"));
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("go"), QStringLiteral("go"), QStringLiteral("opt21"), QStringLiteral("chk2")}));
    EXPECT_TRUE(f.control<QCheckBox>(QStringLiteral("chkIn(2)"))->isChecked());

    // The space between a button's picture and its text is no dead spot, and
    // the text stays where the design puts it.
    f.ran.clear();
    QWidget* pictureWidget = f.control<QWidget>(QStringLiteral("picGo"));
    const QRect picture(pictureWidget->mapTo(f.widget(), QPoint(0, 0)), pictureWidget->size());
    auto* caption = f.control<QLabel>(QStringLiteral("lblGo"));
    EXPECT_EQ(picture.topLeft(), QPoint(10, 50));
    const QPoint between(picture.right() + 8, picture.center().y());
    // A click on the picture is a click on the button: the caption takes it.
    for (const QPoint& where : {between, picture.center()}) {
        ASSERT_EQ(f.widget()->childAt(where), caption);
        clickAt(caption, caption->mapFrom(f.widget(), where));
    }
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("go"), QStringLiteral("go")}));
    EXPECT_EQ(caption->mapTo(f.widget(), caption->contentsRect().topLeft()).x(), picture.right() + 1 + 16);

    // Setting from code runs the click as the designs' code expects; a plain
    // setChecked does not.
    f.ran.clear();
    setCheckedAndClick(f.control<QRadioButton>(QStringLiteral("optKind(1)")));
    f.control<QCheckBox>(QStringLiteral("chkIn(1)"))->setChecked(true);
    setCheckedAndClick(f.control<QCheckBox>(QStringLiteral("chkIn(2)")), false);
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("opt1"), QStringLiteral("chk2")}));
    EXPECT_FALSE(f.control<QCheckBox>(QStringLiteral("chkIn(2)"))->isChecked());

    // A drop-down list's click comes with every change of its selection.
    f.ran.clear();
    auto* list = f.control<QComboBox>(QStringLiteral("cmbList"));
    list->addItems({QStringLiteral("a"), QStringLiteral("b")});
    list->setCurrentIndex(1);
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("list"), QStringLiteral("list")}));
    f.unload();
}

TEST_F(FormTest, KeyboardReachesPictureButtonsHelpAndCancel)
{
    frmEvery f;
    f.show();
    auto* caption = f.control<ClickableLabel>(QStringLiteral("lblGo"));
    auto* picture = f.control<ClickableLabel>(QStringLiteral("picGo"));
    auto* help = f.control<ClickableLabel>(QStringLiteral("picHelp"));
    // One keyboard stop per picture button (its caption); a lone picture with an action is one too.
    EXPECT_EQ(caption->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(picture->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(help->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(f.control<QWidget>(QStringLiteral("lblTitle"))->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(help->toolTip(), QString()); // no language file in this test: no text of ours

    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        pressKey(caption, key);
    pressKey(caption, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(f.ran.count(QStringLiteral("go")), 3);

    pressKey(help, Qt::Key_Space);
    pressKey(f.control<QWidget>(QStringLiteral("txtValue")), Qt::Key_F1);
    EXPECT_EQ(f.helps, 2);
    pressKey(f.control<QWidget>(QStringLiteral("txtValue")), Qt::Key_Escape);
    EXPECT_EQ(f.ran.count(QStringLiteral("back")), 1);
    f.unload();
}

// A screen reader presses what a click presses: a picture button (one push
// button, its picture no control of its own) and a lone picture with an
// action; a plain label is text with nothing to press, and a disabled button
// does nothing, as it does for the mouse.
TEST_F(FormTest, AScreenReaderPressesWhatAClickPresses)
{
    frmEvery f;
    f.show();
    auto* caption = f.control<ClickableLabel>(QStringLiteral("lblGo"));
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(caption);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_EQ(button->text(QAccessible::Name), QStringLiteral("go"));
    EXPECT_EQ(button->childCount(), 0);
    EXPECT_EQ(button->rect(), QRect(caption->mapToGlobal(QPoint(0, 0)), caption->size())); // the picture included
    EXPECT_EQ(QAccessible::queryAccessibleInterface(f.control<QWidget>(QStringLiteral("picHelp")))->role(),
              QAccessible::Button);
    QAccessibleInterface* title = QAccessible::queryAccessibleInterface(f.control<QWidget>(QStringLiteral("lblTitle")));
    EXPECT_EQ(title->role(), QAccessible::StaticText);
    EXPECT_TRUE(title->actionInterface()->actionNames().isEmpty());

    pressAccessibly(caption);
    pressAccessibly(f.control<QWidget>(QStringLiteral("picHelp")));
    caption->setEnabled(false);
    pressAccessibly(caption);
    EXPECT_EQ(f.ran, QStringList{QStringLiteral("go")});
    EXPECT_EQ(f.helps, 1);

    // A hidden button is not there to press; a press that waits while the
    // window closes to input (a dialog opening over it) is dropped.
    caption->setEnabled(true);
    caption->hide();
    pressAccessibly(caption);
    caption->show();
    button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    lockWindowInput(f.widget());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    unlockWindowInput(f.widget());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_EQ(f.ran, QStringList{QStringLiteral("go")});
    f.unload();
}

// A screen reader's Toggle on a check box or an option button is a click:
// the window's handler runs, once, as at a click or Space.
TEST_F(FormTest, AScreenReaderTogglesWhatAClickToggles)
{
    frmEvery f;
    f.show();
    f.ran.clear();
    auto* box = f.control<QCheckBox>(QStringLiteral("chkIn(1)"));
    auto* option = f.control<QRadioButton>(QStringLiteral("optKind(21)"));
    QAccessibleInterface* boxAccessible = QAccessible::queryAccessibleInterface(box);
    QAccessibleInterface* optionAccessible = QAccessible::queryAccessibleInterface(option);
    EXPECT_EQ(boxAccessible->role(), QAccessible::CheckBox);
    EXPECT_EQ(optionAccessible->role(), QAccessible::RadioButton);
    EXPECT_EQ(optionAccessible->text(QAccessible::Name), QStringLiteral("two"));
    EXPECT_EQ(optionAccessible->actionInterface()->actionNames().value(0), QAccessibleActionInterface::toggleAction());

    boxAccessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    optionAccessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(option->isChecked());
    EXPECT_TRUE(boxAccessible->state().checked);
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("chk1"), QStringLiteral("opt21")}));

    // Untoggled the same way; nothing while the window is closed to input.
    boxAccessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_FALSE(box->isChecked());
    lockWindowInput(f.widget());
    boxAccessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    unlockWindowInput(f.widget());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(f.ran, (QStringList{QStringLiteral("chk1"), QStringLiteral("opt21"), QStringLiteral("chk1")}));
    f.unload();
}

// A window with something of every kind a screen reader can act on.
class frmUnder final : public Form {
public:
    frmUnder() : Form(QStringLiteral("frmUnder")) {}
    QStringList ran;

protected:
    void buildControls(Builder& b) override
    {
        b.window(QStringLiteral("Under"), 6000, 4500);
        b.pictureButton(QStringLiteral("picGo"), QStringLiteral("lblGo"), QStringLiteral("go"), 0,
                        QStyle::SP_ArrowRight, {150, 150, 3000, 600}, [this] { ran << QStringLiteral("go"); });
        b.checkBox(QStringLiteral("chkOn"), QStringLiteral("on"), 0, {150, 900, 1500, 300},
                   [this] { ran << QStringLiteral("on"); });
        b.dropDownList(QStringLiteral("cmbList"), {150, 1350, 1500, 300}, [this] { ran << QStringLiteral("list"); })
            ->addItems({QStringLiteral("a"), QStringLiteral("b")});
        QListWidget* rows = b.listBox(QStringLiteral("lstRows"), {3300, 900, 2400, 1500},
                                      [this] { ran << QStringLiteral("row"); });
        rows->addItems({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
        b.escape([this] { ran << QStringLiteral("escape"); });
    }
};

// Any modal window (a message box of the desktop, a dialog of ours) closes
// the windows under it to input: no press, toggle, selection, focus request
// or key reaches them. When it goes the window is as it was, takes input
// again and has the focus where it had it. A long operation of the window
// that outlasts the dialog keeps it closed.
TEST_F(FormTest, AWindowUnderAModalWindowTakesNothingAndGetsItsFocusBack)
{
    frmUnder f;
    f.show();
    auto* rows = f.control<QListWidget>(QStringLiteral("lstRows"));
    rows->setCurrentRow(1);
    QWidget* box = f.control<QWidget>(QStringLiteral("chkOn"));
    box->setFocus();
    f.ran.clear();
    const std::function<void(const std::function<void()>&)> modals[] = {
        [](const std::function<void()>& meanwhile) {
            QMessageBox box(QMessageBox::Information, QStringLiteral("Message"), QStringLiteral("Text"));
            whenModalShows([&] {
                meanwhile();
                box.close();
            });
            box.exec();
        },
        [](const std::function<void()>& meanwhile) {
            frmProbe dialog;
            whenModalShows([&] {
                meanwhile();
                dialog.hide();
            });
            dialog.show(true);
        },
        // A dialog of the window's own, as the desktop's file dialogs are: it stays usable.
        [&f](const std::function<void()>& meanwhile) {
            QMessageBox own(QMessageBox::Question, QStringLiteral("Own"), QStringLiteral("Text"), QMessageBox::Ok,
                            f.widget());
            bool usable = false;
            whenModalShows([&] {
                meanwhile();
                usable = own.isEnabled() && own.button(QMessageBox::Ok)->isEnabled();
                own.done(QMessageBox::Ok);
            });
            EXPECT_EQ(own.exec(), QMessageBox::Ok);
            EXPECT_TRUE(usable);
        },
    };
    for (const auto& modal : modals) {
        QStringList reactions;
        bool enabled = true;
        modal([&] {
            enabled = f.widget()->isEnabled();
            reactions = reactionsToEveryPress(f.widget());
        });
        EXPECT_FALSE(enabled);
        EXPECT_EQ(reactions, QStringList());
        EXPECT_EQ(f.ran, QStringList());
        EXPECT_TRUE(f.widget()->isEnabled());
        EXPECT_EQ(rows->currentRow(), 1);
        EXPECT_EQ(rows->selectedItems(), QList<QListWidgetItem*>{rows->item(1)});
        EXPECT_EQ(f.widget()->focusWidget(), box);
    }

    bool working = false;
    {
        const BusyWindow busy(f, working);
        modals[1]([] {});
        EXPECT_FALSE(f.widget()->isEnabled());
    }
    EXPECT_TRUE(f.widget()->isEnabled());
    EXPECT_EQ(f.widget()->focusWidget(), box);
    f.unload();
}

TEST_F(FormTest, FireTimerRunsARunningTimerAndStopsAOneShot)
{
    frmEvery f;
    f.show();
    fireTimer(f, QStringLiteral("tmrOnce"));
    EXPECT_EQ(f.ran, QStringList{QStringLiteral("tick")});
    EXPECT_FALSE(f.widget()->findChild<QTimer*>(QStringLiteral("tmrOnce"))->isActive());
    // A timer that does not run has nothing to fire: the test helper says so.
    EXPECT_NONFATAL_FAILURE(fireTimer(f, QStringLiteral("tmrIdle")), "is not running");
    EXPECT_EQ(f.ran.size(), 1);
    f.unload();
}

// The control kinds with a behaviour of their own.
class frmKinds final : public Form {
public:
    frmKinds() : Form(QStringLiteral("frmKinds")) {}

protected:
    void buildControls(Builder& b) override
    {
        QLineEdit* box = b.textBox(QStringLiteral("txtTFOU"), {0, 0, 600, 300});
        b.upDown(QStringLiteral("u_dTFOU"), box, 1, 30, {600, 0, 240, 300});
        b.shape(QStringLiteral("shaIn(1)"), Shape::Kind::Circle, Qt::white, {0, 450, 300, 300});
        b.imageList(QStringLiteral("imgList"), {{QStringLiteral("PlayOn"), QStyle::SP_MediaPlay},
                                                {QStringLiteral("PlayOff"), QStyle::SP_MediaStop}});
        b.picture(QStringLiteral("cmdPlayMp3"), QPixmap(), {450, 450, 510, 330}, [] {});
        b.grid(QStringLiteral("grdPlaylist"), {0, 900, 3000, 1500});
        b.slider(QStringLiteral("sliVolume"), Qt::Vertical, 0, 20, {3300, 0, 300, 1500});
        b.folderList(QStringLiteral("DirDirectoryMp3"), {3900, 0, 2400, 1500});
        b.fileList(QStringLiteral("filMp3"), QStringLiteral("*.mp3"), {3900, 1650, 2400, 1500});
    }
};

TEST_F(FormTest, SpinButtonsStepTheirTextBoxWithinTheRange)
{
    frmKinds f;
    f.show();
    auto* box = f.control<QLineEdit>(QStringLiteral("txtTFOU"));
    auto* spin = f.control<UpDown>(QStringLiteral("u_dTFOU"));
    const struct {
        const char* start;
        bool up;
        const char* after;
    } cases[] = {{"5", true, "6"}, {"5", false, "4"}, {"30", true, "30"}, {"1", false, "1"}, {"abc", true, "1"}, {"45", false, "30"}};
    for (const auto& c : cases) {
        box->setText(QLatin1String(c.start));
        c.up ? spin->stepUp() : spin->stepDown();
        EXPECT_EQ(box->text(), QLatin1String(c.after)) << c.start << (c.up ? " up" : " down");
    }
    box->setText(QStringLiteral("7"));
    pressKey(box, Qt::Key_Up);
    EXPECT_EQ(box->text(), QStringLiteral("8"));
    f.unload();
}

TEST_F(FormTest, ShapesImageListsAndGridsKeepWhatTheWindowSets)
{
    frmKinds f;
    f.show();
    auto* lamp = f.control<Shape>(QStringLiteral("shaIn(1)"));
    EXPECT_EQ(lamp->fillColor(), QColor(Qt::white));
    lamp->setFillColor(colorFromValue(255));
    EXPECT_EQ(lamp->fillColor(), QColor(255, 0, 0));

    auto* images = f.widget()->findChild<ImageList*>(QStringLiteral("imgList"));
    ASSERT_TRUE(images);
    auto* play = f.control<ClickableLabel>(QStringLiteral("cmdPlayMp3"));
    images->show(play, QStringLiteral("PlayOn"));
    EXPECT_EQ(play->property("imageKey").toString(), QStringLiteral("PlayOn"));
    EXPECT_EQ(play->pixmap().cacheKey(), images->picture(QStringLiteral("PlayOn")).cacheKey());

    auto* grid = f.control<QTableView>(QStringLiteral("grdPlaylist"));
    EXPECT_EQ(grid->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(f.control<QSlider>(QStringLiteral("sliVolume"))->maximum(), 20);
    f.unload();
}

TEST_F(FormTest, FolderAndFileListsFollowTheOpenFolder)
{
    writeFile(QStringLiteral("music/b.MP3"), "x");
    writeFile(QStringLiteral("music/a.mp3"), "x");
    writeFile(QStringLiteral("music/notes.txt"), "x");
    QDir().mkpath(path(QStringLiteral("music/Live")));
    frmKinds f;
    f.show();
    auto* folders = f.control<FolderList>(QStringLiteral("DirDirectoryMp3"));
    auto* files = f.control<FileList>(QStringLiteral("filMp3"));
    int changes = 0;
    QObject::connect(folders, &FolderList::changed, [&] { ++changes; });

    ASSERT_TRUE(folders->setPath(path(QStringLiteral("music/"))));
    EXPECT_EQ(folders->path(), path(QStringLiteral("music")));
    EXPECT_EQ(folders->currentItem()->text().trimmed(), QStringLiteral("music"));
    EXPECT_EQ(folders->item(folders->count() - 1)->text().trimmed(), QStringLiteral("Live"));
    EXPECT_FALSE(folders->setPath(path(QStringLiteral("nowhere"))));
    EXPECT_EQ(folders->path(), path(QStringLiteral("music")));
    EXPECT_EQ(changes, 1);

    files->setPath(folders->path());
    QStringList listed;
    for (int i = 0; i < files->count(); ++i)
        listed << files->item(i)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.MP3")}));
    // A file that several patterns match is listed once.
    FileList both(QStringLiteral("*.mp3; A.*;*.txt"));
    both.setPath(folders->path());
    listed.clear();
    for (int i = 0; i < both.count(); ++i)
        listed << both.item(i)->text();
    EXPECT_EQ(listed, (QStringList{QStringLiteral("a.mp3"), QStringLiteral("b.MP3"), QStringLiteral("notes.txt")}));

    // Enter on a highlighted sub-folder opens it.
    folders->setCurrentRow(folders->count() - 1);
    pressKey(folders, Qt::Key_Return);
    EXPECT_EQ(folders->path(), path(QStringLiteral("music/Live")));
    EXPECT_EQ(changes, 2);
    f.unload();
}

} // namespace
