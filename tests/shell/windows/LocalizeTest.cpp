#include "shell/Language.h"
#include "shell/ProgramState.h"
#include "shell/windows/Builder.h"
#include "shell/windows/Localize.h"
#include "shell/windows/QtPlatform.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QLabel>
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QToolButton>
#include <QTreeView>

namespace {

class LocalizeTest : public ProgramFolderTest {};

class frmLocal final : public Form {
public:
    frmLocal() : Form(QStringLiteral("frmLocal")) {}

protected:
    void buildControls(Builder& b) override
    {
        QWidget* root = b.root();
        root->setWindowTitle(QStringLiteral("design caption"));
        const auto add = [root](QWidget* w, const char* name, int tag) {
            w->setObjectName(QLatin1String(name));
            if (tag)
                w->setProperty("Tag", tag);
        };
        add(new QLabel(QStringLiteral("design"), root), "lblTitle", 13);
        add(new QPushButton(QStringLiteral("design"), root), "cmdOk", 4);
        add(new QLabel(QStringLiteral("design"), root), "LblCapital", 13);
        add(new QLabel(QStringLiteral("design"), root), "labelOther", 13);
        add(new QCheckBox(QStringLiteral("design"), root), "chkBox", 13);
        add(new QLabel(QStringLiteral("design"), root), "lblNoTag", 0);
        add(new QLabel(QStringLiteral("design"), root), "lblNoText", 99);
    }
};

TEST_F(LocalizeTest, LocalizzaFormTakesTextsByWindowNumberAndTag)
{
    writeFile(QStringLiteral("Language/English.lan"),
              "[Strings]\r\n0190013=thirteen\r\n0190004=four\r\n0190000=   \r\n");
    state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
    frmLocal f;
    f.load();
    LocalizzaForm(f, 19);
    EXPECT_EQ(f.control<QLabel>(QStringLiteral("lblTitle"))->text(), QStringLiteral("thirteen"));
    EXPECT_EQ(f.control<QPushButton>(QStringLiteral("cmdOk"))->text(), QStringLiteral("four"));
    for (const char* untouched : {"LblCapital", "labelOther", "lblNoTag", "lblNoText"})
        EXPECT_EQ(f.control<QLabel>(QLatin1String(untouched))->text(), QStringLiteral("design")) << untouched;
    EXPECT_EQ(f.control<QCheckBox>(QStringLiteral("chkBox"))->text(), QStringLiteral("design"));
    EXPECT_EQ(f.widget()->windowTitle(), QStringLiteral("design caption")); // blank caption text
    f.unload();
}

// The leave question names its answers ("Annulla: ...") by the buttons the
// user must find under it.
TEST_F(LocalizeTest, MessageBoxButtonsSpeakTheLanguageInUse)
{
    copyResources();
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    localiseStandardButtons(box);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&S\u00ec"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("&No"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annulla"));

    // Before any language file is read (the settings file's own messages)
    // the buttons keep Qt's texts.
    state().settings.FileLingua = path(QStringLiteral("Language/missing.lan"));
    QMessageBox plain;
    plain.setStandardButtons(QMessageBox::Ok);
    const QString qtText = plain.button(QMessageBox::Ok)->text();
    localiseStandardButtons(plain);
    EXPECT_EQ(plain.button(QMessageBox::Ok)->text(), qtText);
    EXPECT_FALSE(qtText.isEmpty());
}

// A message box wraps its sentences itself, at blanks: the text it is given
// holds no line break inside a sentence, so a screen reader reads each whole
// (the leave question in Italian once came as "...vanno\nperse."). Only a
// name too long for any line, with no blank to break at, is broken.
TEST_F(LocalizeTest, AMessageBoxKeepsItsSentencesWholeAndBreaksOnlyANameNoLineHolds)
{
    copyResources();
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    const QString question = LeggiStringaLingua("0040017") + QStringLiteral("\r\n") + LeggiStringaLingua("0040018");
    const QString longName = QStringLiteral("/home/someone/Music/") + QString(200, QLatin1Char('n')) + QStringLiteral(".mp3");
    const QString notice = LeggiStringaLingua("9011053") + QLatin1Char('\n') + longName;
    QtPlatform desktop;
    for (const QString& text : {question, notice}) {
        QString shown;
        int widest = 0, room = 0;
        whenModalShows([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown = box->text();
            const QFontMetrics metrics(box->font());
            for (const QString& line : shown.split(QLatin1Char('\n')))
                widest = std::max(widest, metrics.horizontalAdvance(line));
            room = QApplication::primaryScreen()->availableGeometry().width() / 2;
            box->reject();
        });
        desktop.messageBox(text, QStringLiteral("Esci"), Platform::Icon::Question, Platform::Buttons::YesNoCancel,
                           Platform::Answer::Cancel);
        if (text == question) {
            EXPECT_EQ(shown, question);
        } else {
            EXPECT_EQ(QString(shown).remove(QLatin1Char('\n')), QString(notice).remove(QLatin1Char('\n')));
            EXPECT_GT(shown.count(QLatin1Char('\n')), 1); // the name went on over several lines
            EXPECT_LE(widest, room);
            EXPECT_TRUE(shown.startsWith(LeggiStringaLingua("9011053") + QLatin1Char('\n'))); // the sentence whole
        }
    }
    EXPECT_EQ(pendingModalActions(), 0);
}

// Qt's own file dialog (where the desktop offers none) speaks the language in
// use too: its labels, its buttons and the headings of its file list.
TEST_F(LocalizeTest, FileDialogsSpeakTheLanguageInUse)
{
    copyResources();
    state().settings.FileLingua = path(QStringLiteral("Language/Italiano.lan"));
    // Qt keeps the dialog's column widths among the user's settings and brings
    // them back: here they start afresh, as on a first run.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path(QStringLiteral("qt-settings")));
    QFileDialog folders(nullptr, QStringLiteral("title"), path(QString()));
    folders.setFileMode(QFileDialog::Directory);
    localiseFileDialog(folders, "9011030");
    EXPECT_EQ(folders.labelText(QFileDialog::LookIn), QStringLiteral("Cerca in:"));
    EXPECT_EQ(folders.labelText(QFileDialog::FileName), QStringLiteral("Cartella:"));
    EXPECT_EQ(folders.labelText(QFileDialog::Accept), QStringLiteral("Scegli"));
    EXPECT_EQ(folders.labelText(QFileDialog::Reject), QStringLiteral("Annulla"));
    ASSERT_NE(folders.proxyModel(), nullptr);
    EXPECT_EQ(folders.proxyModel()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nome"));
    EXPECT_EQ(folders.proxyModel()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Data modifica"));
    auto* types = folders.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    EXPECT_EQ(types->itemText(0), QStringLiteral("Cartelle"));
    // The tool buttons' names, and headings wider than Qt's English ones, whole.
    const std::pair<const char*, const char*> tips[] = {
        {"backButton", "Indietro"},         {"forwardButton", "Avanti"},        {"toParentButton", "Cartella superiore"},
        {"newFolderButton", "Crea nuova cartella"}, {"listModeButton", "Vista elenco"}, {"detailModeButton", "Vista dettagli"}};
    for (const auto& [name, tip] : tips) {
        auto* button = folders.findChild<QToolButton*>(QLatin1String(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(tip)) << name;
    }
    auto* list = folders.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Dimensione"));
    for (int column = 0; column < 4; ++column)
        EXPECT_GE(list->header()->sectionSize(column), list->header()->sectionSizeHint(column)) << column;

    QFileDialog files(nullptr, QStringLiteral("title"), path(QString()));
    files.setFileMode(QFileDialog::ExistingFiles);
    localiseFileDialog(files, "9011031");
    EXPECT_EQ(files.labelText(QFileDialog::FileName), QStringLiteral("Nome file:"));
    EXPECT_EQ(files.labelText(QFileDialog::Accept), QStringLiteral("Apri"));
}

} // namespace
