#include "shell/windows/QtPlatform.h"
#include "shell/Language.h"
#include "shell/RemovableVolumes.h"
#include "shell/windows/ShownName.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QProcess>
#include <QScreen>
#include <QGuiApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The width, in pixels, at which a word too long for a message box's line
// (a path) is broken. A box turns on its own word wrap once the whole box
// would be wider than half the screen (500 pixels at the most) and wraps at
// that width less the room of the icon and the margins: pieces within it
// fit a line whole. Broken wider, the box would wrap them again into ragged halves.
int messageLineWidth()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int half = screen ? screen->availableGeometry().width() / 2 : 500;
    return std::max(200, std::min(half, 500) - 140);
}

} // namespace

void localiseStandardButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "9011023"}, {QMessageBox::Yes, "9011024"},
        {QMessageBox::No, "9011025"}, {QMessageBox::Cancel, "9011026"}};
    for (const auto& [which, key] : texts) {
        QAbstractButton* b = box.button(which);
        const QString text = LeggiStringaLingua(key);
        if (b && !text.trimmed().isEmpty())
            b->setText(text);
    }
}

namespace {

// The file list's column headings (name, size, type, date) in the language in use.
class LocalisedHeadings final : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const keys[] = {"9011034", "9011035", "9011036", "9011037"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4) {
            const QString text = LeggiStringaLingua(keys[section]);
            if (!text.trimmed().isEmpty())
                return text;
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

} // namespace

void localiseFileDialog(QFileDialog& dialog, const char* acceptKey)
{
    const std::pair<QFileDialog::DialogLabel, const char*> labels[] = {
        {QFileDialog::LookIn, "9011027"},
        {QFileDialog::FileName, dialog.fileMode() == QFileDialog::Directory ? "9011033" : "9011028"},
        {QFileDialog::FileType, "9011029"},
        {QFileDialog::Accept, acceptKey},
        {QFileDialog::Reject, "9011026"}};
    for (const auto& [which, key] : labels) {
        const QString text = LeggiStringaLingua(key);
        if (!text.trimmed().isEmpty())
            dialog.setLabelText(which, text);
    }
    dialog.setProxyModel(new LocalisedHeadings(&dialog));
    // Qt sizes the columns for its English headings and not for what they
    // hold: a longer heading or a date would be cut, and the columns pushed
    // behind a scroll bar. Size, type and date fit their heading and their
    // entries; the name takes the room they leave.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = list->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(QHeaderView::ResizeToContents);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setMinimumSectionSize(header->fontMetrics().averageCharWidth() * 12);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // Room for a name of some length beside them.
        dialog.resize(std::max(dialog.width(), header->fontMetrics().averageCharWidth() * 130), dialog.height());
    }
    // The tool buttons name themselves in their tool tips, in Qt's English.
    const std::pair<const char*, const char*> tips[] = {
        {"backButton", "9011300"},    {"forwardButton", "9011301"},  {"toParentButton", "9011302"},
        {"newFolderButton", "9011303"}, {"listModeButton", "9011304"}, {"detailModeButton", "9011305"}};
    for (const auto& [name, key] : tips) {
        const QString text = LeggiStringaLingua(key);
        if (auto* button = dialog.findChild<QToolButton*>(QLatin1String(name)); button && !text.trimmed().isEmpty()) {
            button->setToolTip(text);
            button->setAccessibleName(text);
        }
    }
    // A folder dialog names its only file type itself, in Qt's English.
    const QString folders = LeggiStringaLingua("9011038");
    if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        types && dialog.fileMode() == QFileDialog::Directory && types->count() == 1 && !folders.trimmed().isEmpty())
        types->setItemText(0, folders);
}

namespace {

// Runs a localised file dialog over the active window, opening in `start`
// (the home folder when none is given); what the user chose, nothing on Cancel.
QStringList runFileDialog(const QString& title, const QString& start, const QString& filter, QFileDialog::FileMode mode,
                          QFileDialog::AcceptMode acceptMode, const char* acceptKey)
{
    QFileDialog dialog(QApplication::activeWindow(), title, start.isEmpty() ? QDir::homePath() : start, filter);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(acceptMode);
    localiseFileDialog(dialog, acceptKey);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace

Platform::Answer QtPlatform::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                        Answer defaultButton)
{
    QMessageBox box;
    box.setWindowTitle(title);
    // Names in the text are shown as written, never as markup, and whole: a
    // path with no blank to break at is broken where a line ends (the box
    // would cut it at its edge), at a width the box shows without wrapping
    // the pieces again. Sentences stay whole: the box wraps them at blanks.
    box.setTextFormat(Qt::PlainText);
    box.setText(brokenLongWords(text, box.font(), messageLineWidth()));
    switch (icon) {
    case Icon::Information: box.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case Icon::Question: box.setIcon(QMessageBox::Question); break;
    case Icon::Critical: box.setIcon(QMessageBox::Critical); break;
    case Icon::None: break;
    }
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    if (buttons == Buttons::YesNo)
        set = QMessageBox::Yes | QMessageBox::No;
    else if (buttons == Buttons::YesNoCancel)
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    box.setStandardButtons(set);
    localiseStandardButtons(box);
    const auto toStd = [](Answer a) {
        switch (a) {
        case Answer::Yes: return QMessageBox::Yes;
        case Answer::No: return QMessageBox::No;
        case Answer::Cancel: return QMessageBox::Cancel;
        default: return QMessageBox::Ok;
        }
    };
    if (set.testFlag(toStd(defaultButton)))
        box.setDefaultButton(toStd(defaultButton));
    switch (box.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::Ok ? Answer::Ok : Answer::Cancel;
    }
}

bool QtPlatform::openWithDefaultApp(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    // xdg-open tells by its exit code whether an application took the file;
    // it usually returns at once. One still running after a few seconds has
    // started an application that keeps it: that counts as opened.
    auto* opener = new QProcess(qApp);
    QObject::connect(opener, &QProcess::finished, opener, &QObject::deleteLater);
    opener->start(QStringLiteral("xdg-open"), {path});
    if (!opener->waitForStarted(3000)) {
        delete opener;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    if (!opener->waitForFinished(4000))
        return true;
    return opener->exitStatus() == QProcess::NormalExit && opener->exitCode() == 0;
}

QString QtPlatform::browseForFolder(const QString& title, const QString& startFolder)
{
    return runFileDialog(title, startFolder, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen, "9011030")
        .value(0);
}

QString QtPlatform::openFileDialog(const QString& title, const QString& startFolder, const QString& filter)
{
    return runFileDialog(title, startFolder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen, "9011031")
        .value(0);
}

QStringList QtPlatform::openFilesDialog(const QString& title, const QString& startFolder, const QString& filter)
{
    return runFileDialog(title, startFolder, filter, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen, "9011031");
}

QString QtPlatform::saveFileDialog(const QString& title, const QString& startPath, const QString& filter)
{
    return runFileDialog(title, startPath, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave, "9011032").value(0);
}

int QtPlatform::systemLocaleId()
{
    const QLocale loc = QLocale::system();
    if (loc.language() == QLocale::Italian && loc.territory() == QLocale::Italy)
        return 1040;
    return 1033;
}

QStringList QtPlatform::removableVolumes() { return findRemovableVolumes(); }

void QtPlatform::setBusyCursor(bool busy)
{
    if (busy) {
        ++m_busyDepth;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (m_busyDepth > 0) {
        --m_busyDepth;
        QApplication::restoreOverrideCursor();
    }
}

void QtPlatform::endProgram(int exitCode)
{
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

void QtPlatform::quitEventLoop() { QCoreApplication::quit(); }
