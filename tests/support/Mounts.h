#pragma once
#include <QProcess>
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
    // An ext4 file system of `mib` MiB in the image file `image`,
    // loop-mounted at `at` (made when missing): another file system on its
    // own device, as a user's project folder may be.
    static std::unique_ptr<TestMount> ext4(const QString& image, const QString& at, int mib, QString* whyNot);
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

// A memory card whose file system cannot pass a flush on to its device: a FAT
// image on a loop device of its own, mounted through the FUSE driver
// (fusefat), which runs in the foreground as a child of the test. When the
// object goes the card is unmounted, the driver ended and the loop device let
// go. Where any of it is refused the factory returns nothing and says why.
class FuseFatCard {
public:
    static std::unique_ptr<FuseFatCard> make(const QString& image, const QString& at, int mib, QString* whyNot);
    ~FuseFatCard();
    FuseFatCard(const FuseFatCard&) = delete;
    FuseFatCard& operator=(const FuseFatCard&) = delete;

    QString path() const { return m_at; }
    QString loopDevice() const { return m_loop; }
    // The sectors the loop device has written so far (the 7th field of its
    // stat in sysfs): what reached the card's device; -1 when unknown.
    qint64 sectorsWritten() const;
    // What the system still holds for the device goes out (sync, then the
    // device's buffers): the sectors written after it were not on the card.
    void settle() const;
    // The card pulled: the mount is let go at once (fusermount3 -u -z); what
    // is open on it goes on into the cut-off file system.
    void pull() const;
    // The mount dies: the driver is killed (SIGKILL) and every call on the
    // card fails with ENOTCONN.
    void killDriver();

private:
    FuseFatCard(QString at, QString loop) : m_at(std::move(at)), m_loop(std::move(loop)) {}
    QString m_at;
    QString m_loop;
    QProcess m_driver;
};
