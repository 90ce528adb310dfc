#pragma once
#include "tests/support/FakePlatform.h"
#include "shell/SystemCalls.h"
#include "tests/support/TestFiles.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages as text, not as arrays of characters.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// A program folder of our own in a temporary folder: a copy of the built
// program folder's resources (language files, help, templates) so end-to-end
// tests never touch the build tree. Resets the program state and the fake,
// and clears the write, copy and commit faults a test injected.
class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path inside the temporary program folder.
    QString path(const QString& rel) const;
    // Writes a file (bytes as given) relative to the program folder.
    void writeFile(const QString& rel, const QByteArray& bytes) const;
    QByteArray readFile(const QString& rel) const;
    // Copies the shipped resources (Language/, Help/, ...) into the program folder.
    void copyResources() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    FakePlatform* m_fake = nullptr;
};

// Steps run after every test of the executable (the windows' test main adds
// the unloading of every window a test left loaded).
void addAfterEachTest(std::function<void()> step);

// Tests relying on file permissions mean nothing to root.
bool runningAsRoot();

// Qt's own settings (the file dialog keeps its column widths, folder history
// and view among them) go to a fresh folder of this process, removed when it
// ends, and Qt's other writable locations to its test folders: no test reads
// what the user's own Qt programs, or an earlier test run, left in the home
// folder, nor writes there. Each test main calls it before anything else.
void keepQtSettingsOutOfHome();

// Makes every rename onto a path ending in `suffix` fail with `errorNumber`
// (the system-call hook; the fixture removes it after each test).
void failRenamesOnto(const QByteArray& suffix, int errorNumber);
