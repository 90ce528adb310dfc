#include "shell/windows/Form.h"
#include "tests/support/TestEnv.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QApplication>

namespace {

class frmProbe final : public Form {
public:
    frmProbe() : Form(QStringLiteral("frmProbe")) {}
    int loads = 0, unloads = 0, helps = 0;
    bool refuseUnload = false;
    int keptValue = 0; // a window variable: survives unloads
protected:
    void buildControls(QWidget* root) override
    {
        auto* c = new QCheckBox(QStringLiteral("design"), root);
        c->setObjectName(QStringLiteral("chkProbe"));
    }
    void onLoad() override { ++loads; }
    bool onQueryUnload() override { return !refuseUnload; }
    void onUnload() override { ++unloads; }
    bool hasHelp() const override { return true; }
    void onHelp() override { ++helps; }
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

TEST_F(FormTest, QueryUnloadCanRefuseTheCloseBox)
{
    frmProbe f;
    f.show();
    f.refuseUnload = true;
    EXPECT_FALSE(f.widget()->close());
    EXPECT_TRUE(f.isLoaded());
    f.refuseUnload = false;
    EXPECT_TRUE(f.widget()->close());
    EXPECT_FALSE(f.isLoaded());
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

TEST_F(FormTest, F1ReachesTheWindowsHelpFromAnyControl)
{
    frmProbe f;
    f.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(f.control<QCheckBox>(QStringLiteral("chkProbe")), &press);
    EXPECT_EQ(f.helps, 1);
    f.unload();
}

} // namespace
