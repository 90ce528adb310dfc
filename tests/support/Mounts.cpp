/*
 * Mounts scratch filesystems for tests that need real disk behaviour. tmpfs, bind and read-only
 * bind mounts go straight through mount(2). FAT and ext4 images are formatted with mkfs and
 * mounted through mount(8) on a loop device, and FAT falls back to fusefat. FuseFatCard instead
 * sets up its own loop device and runs fusefat in the foreground, so a test can pull the card,
 * kill the driver or count the sectors written. Every factory returns null and fills whyNot when
 * it cannot mount, and the returned object's destructor unmounts.
 */
#include "tests/support/Mounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace {

// Builds the whyNot text from errno, which the failing mount call left set.
QString refusal(const char* what, int err)
{
    return QStringLiteral("cannot mount %1 here (%2); run the tests as root to try it for real")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(err)));
}

// Runs a program quietly; true when it ran and ended with 0. `output` gets
// what it printed.
bool ran(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    // Merged channels, so the output is one stream to read back.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A run that times out after 60 s, crashes or exits non-zero all count as failure.
    const bool ok =
        process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    // Read only after waiting, so it holds everything the program printed.
    if (output)
        *output = process.readAll().trimmed();
    return ok;
}

// An empty image file of `bytes` bytes and the folder `at` to mount it on.
bool makeImage(const QString& image, const QString& at, qint64 bytes, QString* whyNot)
{
    // The mount point is made even when the image then cannot be made.
    QDir().mkpath(at);
    QFile file(image);
    // resize extends the new file to the full size with zeros.
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes)) {
        *whyNot = QStringLiteral("cannot make the image file %1").arg(image);
        return false;
    }
    return true;
}

bool isFuseMount(const QString& at)
{
    struct statfs fs {};
    return ::statfs(QFile::encodeName(at).constData(), &fs) == 0 && fs.f_type == 0x65735546;
}

} // namespace

std::unique_ptr<TestMount> TestMount::tmpfs(const QString& at, int kib, QString* whyNot)
{
    QDir().mkpath(at);
    const QByteArray target = QFile::encodeName(at);
    // A size of 64 KiB gives the option "size=64k".
    const QByteArray options = "size=" + QByteArray::number(kib) + "k";
    if (::mount("tmpfs", target.constData(), "tmpfs", 0, options.constData()) != 0) {
        *whyNot = refusal("a tmpfs", errno);
        return nullptr;
    }
    return std::unique_ptr<TestMount>(new TestMount(at));
}

std::unique_ptr<TestMount> TestMount::bind(const QString& from, const QString& at, QString* whyNot)
{
    QDir().mkpath(at);
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(at);
    // MS_BIND needs no filesystem type or data.
    if (::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
        *whyNot = refusal("a bind mount", errno);
        return nullptr;
    }
    return std::unique_ptr<TestMount>(new TestMount(at));
}

std::unique_ptr<TestMount> TestMount::fat(const QString& image, const QString& at, int kib, QString* whyNot)
{
    // Computed in qint64: 4096 KiB gives 4194304 bytes, and large sizes cannot overflow int.
    if (!makeImage(image, at, qint64(kib) * 1024, whyNot))
        return nullptr;
    if (!ran(QStringLiteral("mkfs.vfat"), {image})) {
        *whyNot = QStringLiteral("mkfs.vfat is missing or failed (apt-get install dosfstools)");
        return nullptr;
    }
    // mount(8) sets up the loop device and lets it go at the unmount; where
    // the kernel has no FAT driver, the FUSE one reads the image itself.
    if (!ran(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, at}) &&
        !ran(QStringLiteral("fusefat"), {QStringLiteral("-o"), QStringLiteral("rw+"), image, at})) {
        *whyNot = QStringLiteral("cannot mount a FAT image here, neither through a loop device nor with fusefat "
                                 "(apt-get install dosfstools fusefat fuse3; run as root)");
        return nullptr;
    }
    return std::unique_ptr<TestMount>(new TestMount(at));
}

std::unique_ptr<TestMount> TestMount::ext4(const QString& image, const QString& at, int mib, QString* whyNot)
{
    // A shift by 20 turns MiB into bytes: 8 MiB gives 8388608.
    if (!makeImage(image, at, qint64(mib) << 20, whyNot))
        return nullptr;
    // -F lets mkfs.ext4 format a regular file without asking; -q keeps it quiet.
    if (!ran(QStringLiteral("mkfs.ext4"), {QStringLiteral("-q"), QStringLiteral("-F"), image})) {
        *whyNot = QStringLiteral("mkfs.ext4 is missing or failed (apt-get install e2fsprogs)");
        return nullptr;
    }
    // mount(8) sets up the loop device and lets it go at the unmount.
    if (!ran(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, at})) {
        *whyNot = QStringLiteral("cannot mount an ext4 image through a loop device here (run as root)");
        return nullptr;
    }
    return std::unique_ptr<TestMount>(new TestMount(at));
}

std::unique_ptr<TestMount> TestMount::readOnlyBind(const QString& from, const QString& at, QString* whyNot)
{
    // From the bind on the object unmounts, also when the remount fails.
    std::unique_ptr<TestMount> mounted = bind(from, at, whyNot);
    if (!mounted)
        return nullptr;
    const QByteArray target = QFile::encodeName(at);
    // A bind mount cannot be read-only when it is first made; remounting it with MS_BIND |
    // MS_RDONLY makes it so.
    if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        *whyNot = refusal("a read-only bind mount", errno);
        // Returning null destroys `mounted`, whose destructor takes the bind off again.
        return nullptr;
    }
    return mounted;
}

TestMount::~TestMount()
{
    const QByteArray target = QFile::encodeName(m_at);
    // A plain unmount first; the detach below is only for a busy mount.
    if (::umount2(target.constData(), 0) != 0)
        ::umount2(target.constData(), MNT_DETACH); // something still open: let go as soon as it closes
}

bool TestMount::fill() const
{
    // The filler file stays, so the space remains used until the mount goes.
    const QByteArray file = QFile::encodeName(m_at + QStringLiteral("/filler"));
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    static const char zeros[4096] = {};
    ssize_t n;
    // Writes 4 KiB blocks of zeros until a write fails, retrying after EINTR.
    do
        n = ::write(fd, zeros, sizeof zeros);
    while (n > 0 || (n < 0 && errno == EINTR));
    // True only when writing ended on ENOSPC. A failed open, another error or a zero-byte write
    // all give false.
    const bool full = n < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}

std::unique_ptr<FuseFatCard> FuseFatCard::make(const QString& image, const QString& at, int mib, QString* whyNot)
{
    if (!makeImage(image, at, qint64(mib) << 20, whyNot))
        return nullptr;
    // 32 KiB clusters: the driver cannot grow a folder past one cluster.
    if (!ran(QStringLiteral("mkfs.vfat"), {QStringLiteral("-F"), QStringLiteral("32"), QStringLiteral("-s"),
                                           QStringLiteral("64"), image})) {
        *whyNot = QStringLiteral("mkfs.vfat is missing or failed (apt-get install dosfstools)");
        return nullptr;
    }
    QByteArray loop;
    // losetup -f --show prints the device it took; anything not starting with /dev/loop counts as
    // failure.
    if (!ran(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop) ||
        !loop.startsWith("/dev/loop")) {
        *whyNot = QStringLiteral("no loop device for the card image (run as root)");
        return nullptr;
    }
    // The loop name is kept for the driver, the write counter and the detach in the destructor.
    std::unique_ptr<FuseFatCard> card(new FuseFatCard(at, QString::fromLocal8Bit(loop)));
    // The driver talks as it works: into a file, since a pipe nobody reads
    // while the test waits on the card would stop both.
    card->m_driver.setProcessChannelMode(QProcess::MergedChannels);
    card->m_driver.setStandardOutputFile(image + QStringLiteral(".log"));
    // -f keeps fusefat in the foreground, so this QProcess owns it and killDriver can end it.
    card->m_driver.start(QStringLiteral("fusefat"), {QStringLiteral("-f"), QStringLiteral("-o"), QStringLiteral("rw+"),
                                                     card->m_loop, at});
    // Polls up to 100 times, about 10 s, for the mount to appear.
    for (int waited = 0; waited < 100 && !isFuseMount(at); ++waited) {
        // waitForFinished(100) doubles as the pause between polls; it returns true only when the
        // driver has exited, which ends the wait early.
        if (card->m_driver.state() == QProcess::NotRunning || card->m_driver.waitForFinished(100))
            break;
    }
    // Returning null destroys `card`, so its destructor still unmounts and frees the loop device.
    if (!isFuseMount(at)) {
        QFile log(image + QStringLiteral(".log"));
        const QByteArray said = log.open(QIODevice::ReadOnly) ? log.readAll().trimmed() : QByteArray();
        *whyNot = QStringLiteral("cannot mount the card through fusefat (apt-get install fusefat fuse3; run as "
                                 "root); it said: ") +
                  QString::fromLocal8Bit(said);
        return nullptr;
    }
    return card;
}

FuseFatCard::~FuseFatCard()
{
    // Also a mount whose driver died (it answers nothing) or already let go.
    if (!ran(QStringLiteral("fusermount3"), {QStringLiteral("-u"), m_at}))
        ran(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_at});
    // Gives the driver 30 s to exit after the unmount, then kills it.
    if (m_driver.state() != QProcess::NotRunning && !m_driver.waitForFinished(30'000)) {
        m_driver.kill();
        m_driver.waitForFinished(5'000);
    }
    // A lazily unmounted card lets its loop device go once the driver ended.
    for (int attempt = 0; attempt < 50 && !ran(QStringLiteral("losetup"), {QStringLiteral("-d"), m_loop}); ++attempt)
        QThread::msleep(100);
}

qint64 FuseFatCard::sectorsWritten() const
{
    // The block name comes from the loop path: /dev/loop3 gives /sys/block/loop3/stat.
    QFile stat(QStringLiteral("/sys/block/%1/stat").arg(QFileInfo(m_loop).fileName()));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().simplified().split(' ');
    // The seventh field of the stat line; -1 when the file cannot be read or has fewer fields.
    return fields.size() > 6 ? fields[6].toLongLong() : -1;
}

void FuseFatCard::settle() const
{
    ::sync();
    ran(QStringLiteral("blockdev"), {QStringLiteral("--flushbufs"), m_loop});
}

// A lazy unmount that does not wait for open files, as when a card is taken out.
void FuseFatCard::pull() const { ran(QStringLiteral("fusermount3"), {QStringLiteral("-u"), QStringLiteral("-z"), m_at}); }

void FuseFatCard::killDriver()
{
    // The mount stays in place with no driver behind it; the destructor handles that case.
    m_driver.kill();
    m_driver.waitForFinished(5'000);
}
