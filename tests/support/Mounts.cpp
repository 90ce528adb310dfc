#include "tests/support/Mounts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

QString refusal(const char* what, int err)
{
    return QStringLiteral("cannot mount %1 here (%2); run the tests as root to try it for real")
        .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(err)));
}

// Runs a program quietly; true when it ran and ended with 0.
bool ran(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

std::unique_ptr<TestMount> TestMount::tmpfs(const QString& at, int kib, QString* whyNot)
{
    QDir().mkpath(at);
    const QByteArray target = QFile::encodeName(at);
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
    if (::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr) != 0) {
        *whyNot = refusal("a bind mount", errno);
        return nullptr;
    }
    return std::unique_ptr<TestMount>(new TestMount(at));
}

std::unique_ptr<TestMount> TestMount::fat(const QString& image, const QString& at, int kib, QString* whyNot)
{
    QDir().mkpath(at);
    QFile file(image);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(qint64(kib) * 1024)) {
        *whyNot = QStringLiteral("cannot make the image file %1").arg(image);
        return nullptr;
    }
    file.close();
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

std::unique_ptr<TestMount> TestMount::readOnlyBind(const QString& from, const QString& at, QString* whyNot)
{
    // From the bind on the object unmounts, also when the remount fails.
    std::unique_ptr<TestMount> mounted = bind(from, at, whyNot);
    if (!mounted)
        return nullptr;
    const QByteArray target = QFile::encodeName(at);
    if (::mount(nullptr, target.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        *whyNot = refusal("a read-only bind mount", errno);
        return nullptr;
    }
    return mounted;
}

TestMount::~TestMount()
{
    const QByteArray target = QFile::encodeName(m_at);
    if (::umount2(target.constData(), 0) != 0)
        ::umount2(target.constData(), MNT_DETACH); // something still open: let go as soon as it closes
}

bool TestMount::fill() const
{
    const QByteArray file = QFile::encodeName(m_at + QStringLiteral("/filler"));
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    static const char zeros[4096] = {};
    ssize_t n;
    do
        n = ::write(fd, zeros, sizeof zeros);
    while (n > 0 || (n < 0 && errno == EINTR));
    const bool full = n < 0 && errno == ENOSPC;
    ::close(fd);
    return full;
}
