// What every window shares, tested once over all of them: a window with help
// opens the help document by F1 and by its help picture, the others ignore
// F1; every caption a window localises has its text in both languages and
// fits its control in both; a screen reader finds every control a click
// reaches, named and announced as what it is, in both, finds each window a
// frame or a dialog named by its title and finds nothing that lies hidden
// under another control; a window a modal dialog stands over takes no press,
// key or focus. A new window is added to the tables.
#include "app/Main.h"
#include "app/frmConfig.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "playerconfig/frmConfig485.h"
#include "playerconfig/frmPanelExtra.h"
#include "playerconfig/frmPlayerConfig.h"
#include "playerconfig/frmSalva.h"
#include "playerconfig/frmTempiFade.h"
#include "playlists/frmPlaylistEditor.h"
#include "playlists/frmPlaylistName.h"
#include "projects/frmCaricaProgetto.h"
#include "projects/frmRichiestaNomeForm.h"
#include "projects/frmWizardPanel1.h"
#include "projects/ProjectCreation.h"
#include "projects/ProjectLoader.h"
#include "schedules/frmPalinsesto.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/windows/MessageDialog.h"
#include "shell/windows/ClickableLabel.h"
#include "shell/windows/CopiaFiles.h"
#include "shell/windows/frmProgress.h"
#include "shell/windows/frmSelectFlash.h"
#include "shell/windows/frmSiNo.h"
#include "tests/projects/ProjectTestSupport.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/WindowHelpers.h"

#include <QMap>
#include <QSet>
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QLabel>
#include <functional>

namespace {

struct Window {
    const char* name;
    std::function<Form&()> instance;
    bool help;
    bool captionByNumber = true; // false: the load gives the window another caption
    bool asksOnLeaving = false;  // leaving asks Yes / No / Cancel
};

const Window kWindows[] = {
    {"frmMain", []() -> Form& { return frmMain::instance(); }, true},
    {"frmConfig", []() -> Form& { return frmConfig::instance(); }, true},
    {"frmCaricaProgetto", []() -> Form& { return frmCaricaProgetto::instance(); }, true},
    {"frmWizardPanel1", []() -> Form& { return frmWizardPanel1::instance(); }, true, false}, // the menu's title
    {"frmRichiestaNomeForm", []() -> Form& { return frmRichiestaNomeForm::instance(); }, true, false}, // the import's title
    {"frmSelectFlash", []() -> Form& { return frmSelectFlash::instance(); }, true},
    {"frmPlaylistEditor", []() -> Form& { return frmPlaylistEditor::instance(); }, true},
    {"frmPlaylistName", []() -> Form& { return frmPlaylistName::instance(); }, true},
    {"frmPlayerConfig", []() -> Form& { return frmPlayerConfig::instance(); }, true, true, true},
    {"frmPalinsesto", []() -> Form& { return frmPalinsesto::instance(); }, true},
    {"frmSplash", []() -> Form& { return frmSplash::instance(); }, false},
    {"frmProgress", []() -> Form& { return frmProgress::instance(); }, false},
    {"frmCopyProgress", []() -> Form& { return frmCopyProgress::instance(); }, false},
    {"frmSiNo", []() -> Form& { return frmSiNo::instance(); }, false},
    {"frmSalva", []() -> Form& { return frmSalva::instance(); }, true},
    {"frmTempiFade", []() -> Form& { return frmTempiFade::instance(); }, false},
    {"frmPanelExtra", []() -> Form& { return frmPanelExtra::instance(); }, true},
    {"frmConfig485", []() -> Form& { return frmConfig485::instance(); }, true},
};

class AllWindowsTest : public ProjectsTest {
protected:
    void SetUp() override
    {
        ProjectsTest::SetUp();
        registerAppHooks();
        m_fake->volumes = {path(QStringLiteral("card/"))}; // the card chooser shows only with a card
        writeFile(QStringLiteral("TirkSoftware.ini"), "[Config]\r\nLanguageFile=English.lan\r\n");
    }
    void leave(const Window& w, Form& f)
    {
        if (w.asksOnLeaving) {
            m_fake->answers.enqueue(Platform::Answer::Yes);
            f.unload();
            m_fake->messages.removeLast();
        }
        if (f.widget())
            f.widget()->hide(); // the settings window would restart the program on its unload
        unloadAllForms();
    }
    // Loads every window in each language and fails on each problem `problemsOf` finds in it.
    void checkEveryWindowInBothLanguages(const std::function<QStringList(Form&)>& problemsOf)
    {
        for (const char* language : {"English.lan", "Italiano.lan"}) {
            for (const Window& w : kWindows) {
                // Some loads choose the language again from the settings file.
                state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
                Form& f = w.instance();
                f.load();
                for (const QString& problem : problemsOf(f))
                    ADD_FAILURE() << language << ", " << w.name << ": " << problem.toStdString();
                leave(w, f);
            }
        }
    }
};

TEST_F(AllWindowsTest, F1AndTheHelpPictureOpenTheHelpDocument)
{
    const QString guide = path(QStringLiteral("Help/Guide.htm"));
    for (const Window& w : kWindows) {
        if (!w.help)
            continue;
        m_fake->opened.clear();
        Form& f = w.instance();
        f.load();
        ASSERT_TRUE(f.hasHelp()) << w.name;
        pressKey(f.widget(), Qt::Key_F1);
        click(f, QStringLiteral("picHelp"));
        EXPECT_EQ(m_fake->opened, (QStringList{guide, guide})) << w.name;
        // The picture comes from the pictures compiled into the program.
        EXPECT_FALSE(f.control<QLabel>(QStringLiteral("picHelp"))->pixmap().isNull()) << w.name;
        EXPECT_EQ(f.control<QWidget>(QStringLiteral("picHelp"))->toolTip(), QStringLiteral("Help (F1)")) << w.name;
        leave(w, f);
    }
    EXPECT_TRUE(m_fake->messages.isEmpty());
    EXPECT_EQ(m_fake->busyDepth, 0);
}

TEST_F(AllWindowsTest, WindowsWithoutHelpIgnoreF1)
{
    for (const Window& w : kWindows) {
        if (w.help)
            continue;
        Form& f = w.instance();
        f.load();
        EXPECT_FALSE(f.hasHelp()) << w.name;
        pressKey(f.widget(), Qt::Key_F1);
        EXPECT_EQ(f.control<QWidget>(QStringLiteral("picHelp")), nullptr) << w.name;
        leave(w, f);
    }
    EXPECT_TRUE(m_fake->opened.isEmpty());
}

// LocalizzaForm looks up the window number and every Tag of a "lbl", "cmd",
// "opt" or "fra" control: each such key must be in both language files.
TEST_F(AllWindowsTest, EveryLocalisedCaptionHasItsTextInBothLanguages)
{
    const QSet<QString> english = languageKeys(path(QStringLiteral("Language/English.lan")));
    const QSet<QString> italian = languageKeys(path(QStringLiteral("Language/Italiano.lan")));
    ASSERT_FALSE(english.isEmpty());
    {
        for (const Window& w : kWindows) {
            Form& f = w.instance();
            f.load();
            if (f.windowNumber() > 0) {
                const QString prefix = QString::number(f.windowNumber()).rightJustified(3, QLatin1Char('0'));
                QStringList keys;
                if (w.captionByNumber)
                    keys << prefix + QStringLiteral("0000");
                for (QWidget* c : f.controlsInOrder()) {
                    const QString kind = c->objectName().left(3);
                    const QString tag = c->property("Tag").toString();
                    if (!tag.isEmpty() && QStringList{QStringLiteral("lbl"), QStringLiteral("cmd"), QStringLiteral("opt"),
                                                      QStringLiteral("fra")}
                                              .contains(kind))
                        keys << prefix + tag.rightJustified(4, QLatin1Char('0'));
                }
                for (const QString& k : keys) {
                    EXPECT_TRUE(english.contains(k)) << w.name << ": English.lan lacks " << k.toStdString();
                    EXPECT_TRUE(italian.contains(k)) << w.name << ": Italiano.lan lacks " << k.toStdString();
                }
            }
            leave(w, f);
        }
    }
}

// A caption longer than its control is cut off on the screen without a
// word: the texts of both languages must fit where the window puts them.
QStringList captionsThatDoNotFit(Form& f)
{
    QStringList out;
    for (QWidget* c : f.widget()->findChildren<QWidget*>()) {
        QString text;
        bool fits = true;
        if (auto* l = qobject_cast<QLabel*>(c)) {
            text = l->text();
            if (!l->pixmap().isNull() || text.trimmed().isEmpty())
                continue;
            if (l->wordWrap()) {
                // A word longer than the line is not broken: it sticks out.
                const QRect room = l->contentsRect();
                const QRect need =
                    l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, text);
                fits = need.width() <= room.width() && need.height() <= room.height();
            } else {
                fits = l->sizeHint().width() <= l->width() && l->sizeHint().height() <= l->height();
            }
        } else if (auto* b = qobject_cast<QAbstractButton*>(c)) {
            text = b->text();
            if (text.isEmpty())
                continue;
            fits = b->sizeHint().width() <= b->width();
        } else {
            continue;
        }
        if (!fits || !c->parentWidget()->rect().contains(c->geometry()))
            out << c->objectName() + QStringLiteral(" '") + text + QLatin1Char('\'');
    }
    return out;
}

TEST_F(AllWindowsTest, EveryCaptionFitsItsControlInBothLanguages)
{
    checkEveryWindowInBothLanguages(captionsThatDoNotFit);
}

// A label may come to show a name a user or a card brought: no label of any
// window lets Qt take its text for markup.
TEST_F(AllWindowsTest, EveryLabelShowsItsTextAsPlainText)
{
    checkEveryWindowInBothLanguages([](Form& f) {
        QStringList out;
        for (QLabel* l : f.widget()->findChildren<QLabel*>())
            if (l->textFormat() != Qt::PlainText)
                out << l->objectName() + QStringLiteral(" may show markup");
        return out;
    });
}

// A blank at the start or end of a text is heard, and shows as a gap: no
// window's title, caption, line of a label, accessible name or tool tip
// begins or ends with one.
QStringList textsWithStrayBlanks(Form& f)
{
    QStringList out;
    const auto check = [&](const QString& what, const QString& text) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (!line.isEmpty() && (line.front().isSpace() || line.back().isSpace()))
                out << QStringLiteral("%1 '%2'").arg(what, text);
    };
    check(QStringLiteral("the title"), f.widget()->windowTitle());
    for (QWidget* c : f.widget()->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (auto* l = qobject_cast<QLabel*>(c))
            check(name, l->text());
        if (auto* b = qobject_cast<QAbstractButton*>(c))
            check(name, b->text());
        check(name + QStringLiteral("'s name"), QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name));
        check(name + QStringLiteral("'s tool tip"), c->toolTip());
    }
    return out;
}

TEST_F(AllWindowsTest, NoTextBeginsOrEndsWithABlankInBothLanguages)
{
    checkEveryWindowInBothLanguages(textsWithStrayBlanks);
}

// What a screen reader finds, read as the accessibility bridge reads it.
// Every control a click reaches (a button or option, a clickable label or
// picture, anything the keyboard reaches) is in the window's tree of
// accessible objects, named in the language in use. What a click presses
// says so: a clickable label or picture has a Press action, a button (a
// picture button, a picture with an action) is a push button with a tool tip
// when it shows a picture, and is one control: what lies inside it is none of
// its own. A drop-down list is named by its caption, not by its entry. A
// picture nothing reaches is decorative and unnamed.

// The controls a screen reader finds in the window's tree.
void collectExposed(QAccessibleInterface* node, QSet<QObject*>& seen)
{
    for (int i = 0; node && i < node->childCount(); ++i) {
        QAccessibleInterface* child = node->child(i);
        QObject* object = child ? child->object() : nullptr;
        if (!object || !object->isWidgetType() || seen.contains(object))
            continue;
        seen.insert(object);
        collectExposed(child, seen);
    }
}

// A part of a ClickableLabel button (the picture of a picture button).
bool insideAButton(const QWidget* c, const QWidget* window)
{
    for (const QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto* label = qobject_cast<const ClickableLabel*>(p); label && label->isButton())
            return true;
    return false;
}

bool reachedByTheMouse(const QWidget* c, const QWidget* window)
{
    for (const QWidget* p = c; p && p != window; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents))
            return false;
    return true;
}

// What a click on `c` reaches: a button or option, a clickable label or
// picture, anything the keyboard reaches; not a part of a button.
bool pressable(QWidget* c, QWidget* window)
{
    const QString name = c->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || insideAButton(c, window) ||
        !reachedByTheMouse(c, window))
        return false;
    auto* label = qobject_cast<ClickableLabel*>(c);
    return (label && label->reactsToClicks()) || qobject_cast<QAbstractButton*>(c) || c->focusPolicy() != Qt::NoFocus;
}

QStringList accessibilityProblems(Form& f)
{
    QStringList out;
    QWidget* window = f.widget();
    QSet<QObject*> exposed;
    collectExposed(QAccessible::queryAccessibleInterface(window), exposed);
    for (QWidget* c : window->findChildren<QWidget*>()) {
        // Qt's own parts of a control (a grid's corner button) are the control's.
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        const QString spoken = a->text(QAccessible::Name).trimmed();
        auto* label = qobject_cast<ClickableLabel*>(c);
        const bool clickable = reachedByTheMouse(c, window) && ((label && label->reactsToClicks()) ||
                                                                qobject_cast<QAbstractButton*>(c) ||
                                                                c->focusPolicy() != Qt::NoFocus);
        if (insideAButton(c, window)) {
            if (exposed.contains(c))
                out << name + QStringLiteral(" is a control of its own inside its button");
            if (clickable)
                out << name + QStringLiteral(" takes clicks apart from its button");
            continue;
        }
        auto* picture = qobject_cast<QLabel*>(c);
        const bool showsPicture = picture && (!picture->pixmap().isNull() || !c->findChildren<QLabel*>().isEmpty());
        if (!clickable) {
            if (picture && !picture->pixmap().isNull() && !spoken.isEmpty())
                out << name + QStringLiteral(" is decorative but named '") + spoken + QLatin1Char('\'');
            continue;
        }
        if (!exposed.contains(c))
            out << name + QStringLiteral(" is hidden from a screen reader");
        if (spoken.isEmpty())
            out << name + QStringLiteral(" has no accessible name");
        const QStringList actions = a->actionInterface() ? a->actionInterface()->actionNames() : QStringList();
        if (label) {
            if (!actions.contains(QAccessibleActionInterface::pressAction()))
                out << name + QStringLiteral(" reacts to a click but has no Press action");
            if (label->isButton() && a->role() != QAccessible::Button)
                out << name + QStringLiteral(" is a button but not announced as one");
            if (showsPicture && shownToolTip(c).trimmed().isEmpty())
                out << name + QStringLiteral(" shows a picture without a tool tip");
        }
        if (auto* list = qobject_cast<QComboBox*>(c)) {
            if (!list->currentText().isEmpty() && spoken == list->currentText().trimmed())
                out << name + QStringLiteral(" is named by its entry '") + spoken + QLatin1Char('\'');
            if (!actions.contains(QAccessibleActionInterface::pressAction()))
                out << name + QStringLiteral(" has no Press action");
        }
    }
    return out;
}

TEST_F(AllWindowsTest, EveryClickableControlIsNamedAndAnnouncedInBothLanguages)
{
    checkEveryWindowInBothLanguages(accessibilityProblems);
}

// A screen reader tells controls apart by their names, heard within the
// named groups that hold them ("Monitor: ON", "TPCM: ON"): two controls that
// share a name there leave the user guessing which does what. Shown or not as
// the window loads, each pressable control of a window has a name of its own
// (a row of buttons repeated per slot names its slot); a caption that labels
// its control may share the control's name. A group holding pressable
// controls (a frame, a pair of spin arrows) is named, so its controls are
// heard in their context.
QString nameInItsGroups(QWidget* c, QWidget* window, QSet<QWidget*>& groups)
{
    QString name = QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).trimmed();
    for (QWidget* p = c->parentWidget(); p && p != window; p = p->parentWidget()) {
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(p);
        if (group->role() != QAccessible::Grouping && group->role() != QAccessible::Client)
            continue;
        groups.insert(p);
        name = group->text(QAccessible::Name).trimmed() + QStringLiteral(": ") + name;
    }
    return name;
}

bool labelsItsControl(QWidget* c)
{
    const auto* label = qobject_cast<const ClickableLabel*>(c);
    return label && !label->isButton() && label->buddy();
}

QStringList sharedNamesAndUnnamedGroups(Form& f)
{
    QStringList out;
    QWidget* window = f.widget();
    QMap<QString, QStringList> byName;
    QSet<QWidget*> groups;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!pressable(c, window))
            continue;
        const QString name = nameInItsGroups(c, window, groups);
        if (!labelsItsControl(c))
            byName[name.toCaseFolded()] << c->objectName();
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        if (it.value().size() > 1)
            out << QStringLiteral("'%1' names %2").arg(it.key(), it.value().join(QStringLiteral(", ")));
    for (QWidget* g : groups)
        if (QAccessible::queryAccessibleInterface(g)->text(QAccessible::Name).trimmed().isEmpty())
            out << g->objectName() + QStringLiteral(" holds controls but has no name");
    return out;
}

TEST_F(AllWindowsTest, NoTwoPressableControlsOfAWindowShareANameInBothLanguages)
{
    checkEveryWindowInBothLanguages(sharedNamesAndUnnamedGroups);
}

// A window offering Cancel (or Back) lets Escape do it, as a user expects of
// a dialog. The editors' Cancel drops the whole session's edits: a key
// pressed out of habit must not do that, so theirs stays on the button.
TEST_F(AllWindowsTest, EscapeIsCancelInEveryWindowWithACancel)
{
    const QSet<QString> cancelOnlyByClick = {QStringLiteral("frmPlaylistEditor"), QStringLiteral("frmPalinsesto")};
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    QStringList withCancel;
    for (const Window& w : kWindows) {
        Form& f = w.instance();
        f.load();
        QStringList cancels;
        for (QLabel* caption : f.widget()->findChildren<QLabel*>()) {
            const QString text = caption->text().trimmed();
            if (text.compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0 ||
                text.compare(QLatin1String("Back"), Qt::CaseInsensitive) == 0)
                cancels << caption->objectName();
        }
        if (!cancels.isEmpty())
            withCancel << QLatin1String(w.name);
        if (cancelOnlyByClick.contains(QLatin1String(w.name))) {
            EXPECT_FALSE(f.hasEscape()) << w.name;
        } else if (!cancels.isEmpty()) {
            EXPECT_TRUE(f.hasEscape()) << w.name << " offers " << cancels.join(QStringLiteral(", ")).toStdString();
        }
        leave(w, f);
    }
    // The captions were found where they are.
    for (const char* name : {"frmSalva", "frmTempiFade", "frmWizardPanel1", "frmPlaylistEditor"})
        EXPECT_TRUE(withCancel.contains(QLatin1String(name))) << name;
}

// What a screen reader finds of a window that shows: the window itself is a
// frame or a dialog named by its title (not a nameless filler), and nothing
// it announces or Tab reaches lies under a control drawn over it. A control
// the window covers for the project's kind (the MP3 chooser under the player
// panel, the wait message behind the playlist) is hidden instead.

// Where `control` lies in the window's coordinates.
QRect placeInWindow(const QWidget* control, const QWidget* window)
{
    return QRect(control->mapTo(window, QPoint(0, 0)), control->size());
}

// True when `over` is drawn after (over) `under`: siblings paint in the order
// of their parent's children, and a control over another's container is
// over all it holds.
bool drawnOver(const QWidget* over, const QWidget* under, const QWidget* window)
{
    QList<const QWidget*> underChain;
    for (const QWidget* w = under; w && w != window; w = w->parentWidget())
        underChain.prepend(w);
    QList<const QWidget*> overChain;
    for (const QWidget* w = over; w && w != window; w = w->parentWidget())
        overChain.prepend(w);
    qsizetype i = 0;
    while (i < underChain.size() && i < overChain.size() && underChain[i] == overChain[i])
        ++i;
    if (i == underChain.size() || i == overChain.size())
        return false; // one holds the other
    const QObject* parent = overChain[i]->parent();
    return parent->children().indexOf(overChain[i]) > parent->children().indexOf(underChain[i]);
}

QStringList windowProblems(Form& f)
{
    QStringList out;
    QWidget* window = f.widget();
    QAccessibleInterface* top = QAccessible::queryAccessibleInterface(window);
    if (top->role() != QAccessible::Window && top->role() != QAccessible::Dialog)
        out << QStringLiteral("the window is announced as role %1, not as a frame or a dialog").arg(top->role());
    if (window->windowTitle().trimmed().isEmpty() || top->text(QAccessible::Name) != window->windowTitle())
        out << QStringLiteral("the window is named '%1', its title is '%2'")
                   .arg(top->text(QAccessible::Name), window->windowTitle());

    // What a user cannot see behind: a control filling its background, a list or a grid.
    QList<QWidget*> covers;
    for (QWidget* c : window->findChildren<QWidget*>())
        if (c->isVisible() && !c->objectName().isEmpty() &&
            (c->autoFillBackground() || qobject_cast<QAbstractScrollArea*>(c)))
            covers << c;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        const QString name = c->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !c->isVisible())
            continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        const bool announced = a && (!a->text(QAccessible::Name).trimmed().isEmpty() ||
                                     !a->text(QAccessible::Value).trimmed().isEmpty() || a->actionInterface() ||
                                     c->focusPolicy() != Qt::NoFocus);
        if (!announced)
            continue;
        const QPoint middle = placeInWindow(c, window).center();
        for (QWidget* cover : covers)
            if (cover != c && placeInWindow(cover, window).contains(middle) && drawnOver(cover, c, window)) {
                out << name + QStringLiteral(" shows to a screen reader and the Tab key under ") + cover->objectName();
                break;
            }
    }
    return out;
}

class ShownWindowsTest : public AllWindowsTest {
protected:
    void SetUp() override
    {
        AllWindowsTest::SetUp();
        state().project = {}; // no project left open by an earlier test
    }
    void TearDown() override
    {
        unloadAllForms();
        state().project = {};
        AllWindowsTest::TearDown();
    }
    void checkShown(Form& f, const QString& where)
    {
        ASSERT_TRUE(f.isVisible()) << where.toStdString();
        for (const QString& problem : windowProblems(f))
            ADD_FAILURE() << where.toStdString() << ": " << problem.toStdString();
    }
    // A project of the kind, opened in the configuration window.
    void openProject(int16_t mode, const QString& name)
    {
        NewProjectKind kind;
        kind.playerMode = mode;
        kind.playerConfigDesc = QStringLiteral("Tirk (Kind)");
        const ProjectCreation made =
            createProject(state().settings.ProjectsDir, name, kind, programFolder());
        ASSERT_TRUE(made.ok());
        ASSERT_TRUE(loadProjectIdentity(made.folder).loaded());
        frmPlayerConfig::instance().Funzione = 1;
        frmPlayerConfig::instance().show();
    }
};

TEST_F(ShownWindowsTest, EveryWindowIsAFrameOrDialogAndNothingAnnouncedLiesUnderAnother)
{
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        for (const Window& w : kWindows) {
            state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
            Form& f = w.instance();
            f.show();
            checkShown(f, QLatin1String(language) + QStringLiteral(", ") + QLatin1String(w.name));
            leave(w, f);
        }
    }
}

// The windows whose controls depend on the project's kind, in each kind.
TEST_F(ShownWindowsTest, NothingAnnouncedLiesUnderAnotherInAnyKindOfProject)
{
    frmPlayerConfig& config = frmPlayerConfig::instance();
    for (const char* language : {"English.lan", "Italiano.lan"}) {
        state().settings.FileLingua = path(QStringLiteral("Language/") + QLatin1String(language));
        for (const int16_t mode : {PlayerMode::LogicInputs, PlayerMode::DailySchedule, int16_t(5)}) {
            const QString where = QLatin1String(language) + QStringLiteral(", mode %1").arg(mode);
            openProject(mode, QStringLiteral("%1 %2").arg(QLatin1String(language).left(2)).arg(mode));
            checkShown(config, where + QStringLiteral(", frmPlayerConfig"));
            if (mode == PlayerMode::DailySchedule) {
                ASSERT_TRUE(frmPalinsesto::openFor(&config));
                click(frmPalinsesto::instance(), QStringLiteral("picAggiungiSegmento")); // the detail panel shows
                checkShown(frmPalinsesto::instance(), where + QStringLiteral(", frmPalinsesto"));
                click(frmPalinsesto::instance(), QStringLiteral("picAnnulla"));
            }
            if (mode == 5) {
                // Every kind of playlists the editor knows (type and mode), on the same database;
                // the editor keeps the last kind for a later load without a project: a plain one.
                const std::pair<int16_t, int16_t> kinds[] = {{3, 7}, {3, 8}, {3, 9}, {4, 5}, {4, 6}, {4, 7}, {4, 4}};
                for (const auto& [type, playlists] : kinds) {
                    const QString editor = where + QStringLiteral(", frmPlaylistEditor for type %1 mode %2").arg(type).arg(playlists);
                    state().project.PlayerType = type;
                    state().project.PlayerMode = playlists;
                    ASSERT_TRUE(frmPlaylistEditor::openFor(&config)) << editor.toStdString();
                    checkShown(frmPlaylistEditor::instance(), editor);
                    click(frmPlaylistEditor::instance(), QStringLiteral("picAnnulla"));
                }
                state().project.PlayerType = PlayerType::Tirk;
            }
            m_fake->answers.enqueue(Platform::Answer::Yes);
            config.unload();
            unloadAllForms();
        }
    }
    EXPECT_EQ(m_fake->messages.size(), 6); // the leave questions, nothing else
}

// A modal dialog over a window (here the message dialog, which every window
// may show) closes the window to input until it goes: a screen reader's
// press, toggle or focus request and a key reach none of its controls, and
// afterwards it is as it was and takes input again.
TEST_F(ShownWindowsTest, AWindowUnderAModalDialogTakesNoPressKeyOrFocus)
{
    for (const Window& w : kWindows) {
        if (QLatin1String(w.name) == QLatin1String("frmSiNo"))
            continue;
        Form& f = w.instance();
        f.show();
        QWidget* window = f.widget();
        QStringList reactions;
        QAccessible::Role dialogRole = QAccessible::NoRole;
        whenModalShows([&] {
            dialogRole = QAccessible::queryAccessibleInterface(frmSiNo::instance().widget())->role();
            reactions = reactionsToEveryPress(window);
            click(frmSiNo::instance(), QStringLiteral("cmdSi"));
        });
        showNotice(QStringLiteral("Notice"), QStringLiteral("A notice over the window."), okButtonText());
        EXPECT_EQ(reactions, QStringList()) << w.name;
        EXPECT_EQ(dialogRole, QAccessible::Dialog) << w.name;
        EXPECT_TRUE(f.isVisible() && f.widget() == window) << w.name;
        EXPECT_TRUE(window->isEnabled()) << w.name;
        EXPECT_TRUE(m_fake->opened.isEmpty()) << w.name;
        EXPECT_TRUE(m_fake->messages.isEmpty()) << w.name;
        m_fake->opened.clear();
        m_fake->messages.clear();
        leave(w, f);
    }
    EXPECT_EQ(pendingModalActions(), 0);
}

TEST_F(AllWindowsTest, WithoutAnApplicationForTheDocumentTheUserIsToldWhichFile)
{
    m_fake->noDefaultApp = true;
    frmMain::instance().show();
    click(frmMain::instance(), QStringLiteral("picHelp"));
    ASSERT_EQ(m_fake->messages.size(), 1);
    EXPECT_TRUE(m_fake->messages[0].text.endsWith(QLatin1Char('\n') + path(QStringLiteral("Help/Guide.htm"))));
    EXPECT_TRUE(m_fake->messages[0].text.startsWith(QStringLiteral("The file could not be opened")));
    EXPECT_EQ(m_fake->messages[0].title, QStringLiteral("File not opened"));
    EXPECT_EQ(m_fake->busyDepth, 0);
}

} // namespace
