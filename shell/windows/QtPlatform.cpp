#include "shell/windows/QtPlatform.h"
#include "shell/Language.h"
#include "shell/RemovableVolumes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QFileDialog>
#include <QLocale>
#include <QMessageBox>
#include <QUrl>
#include <cstdio>
#include <cstdlib>

void localiseStandardButtons(QMessageBox& box)
{
    const std::pair<QMessageBox::StandardButton, const char*> texts[] = {
        {QMessageBox::Ok, "9011023"}, {QMessageBox::Yes, "9011024"},
        {QMessageBox::No, "9011025"}, {QMessageBox::Cancel, "9011026"}};
    for (const auto& [which, key] : texts) {
        QAbstractButton* b = box.button(which);
        const QString text = LeggiStringaLingua(QLatin1String(key));
        if (b && !text.trimmed().isEmpty())
            b->setText(text);
    }
}

Platform::Answer QtPlatform::messageBox(const QString& text, const QString& title, Icon icon, Buttons buttons,
                                        Answer defaultButton)
{
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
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
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title,
                                             startFolder.isEmpty() ? QDir::homePath() : startFolder);
}

QString QtPlatform::openFileDialog(const QString& title, const QString& startFolder, const QString& filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title,
                                        startFolder.isEmpty() ? QDir::homePath() : startFolder, filter);
}

QStringList QtPlatform::openFilesDialog(const QString& title, const QString& startFolder, const QString& filter)
{
    return QFileDialog::getOpenFileNames(QApplication::activeWindow(), title,
                                         startFolder.isEmpty() ? QDir::homePath() : startFolder, filter);
}

QString QtPlatform::saveFileDialog(const QString& title, const QString& startPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title,
                                        startPath.isEmpty() ? QDir::homePath() : startPath, filter);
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
