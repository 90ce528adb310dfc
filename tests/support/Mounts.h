#pragma once
#include <QString>
#include <memory>
#include <utility>

// A file system mounted for one test and unmounted when the object goes, also
// when the test fails on the way. Mounting needs root (CI runs as root); where
// it is refused the factories return nothing and say why, for GTEST_SKIP().
class TestMount {
public:
    // A tmpfs of `kib` KiB on the folder `at` (made when missing).
    static std::unique_ptr<TestMount> tmpfs(const QString& at, int kib, QString* whyNot);
    // The folder `from` seen again at `at` (made when missing). Ending the
    // object while a file in it is open cuts it off as a pulled card is.
    static std::unique_ptr<TestMount> bind(const QString& from, const QString& at, QString* whyNot);
    // A FAT file system of `kib` KiB in the image file `image`, loop-mounted
    // at `at` (made when missing): a memory card as the player reads it.
    static std::unique_ptr<TestMount> fat(const QString& image, const QString& at, int kib, QString* whyNot);
    // The folder `from` seen again, read-only, at `at` (made when missing).
    static std::unique_ptr<TestMount> readOnlyBind(const QString& from, const QString& at, QString* whyNot);

    ~TestMount();
    TestMount(const TestMount&) = delete;
    TestMount& operator=(const TestMount&) = delete;

    QString path() const { return m_at; }
    // Fills the file system to the brim with one file, "filler"; false when
    // it could not be filled.
    bool fill() const;

private:
    explicit TestMount(QString at) : m_at(std::move(at)) {}
    QString m_at;
};
