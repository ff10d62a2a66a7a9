#pragma once

// A real file system that finds names regardless of case, for the tests of
// what MAME finds there: a small exFAT image made with mkfs.exfat, attached
// to a loop device and mounted through FUSE. That needs root, the loop
// devices and the exFAT tools; where one is missing the mount says why and
// the test skips. Everything is undone when the object goes.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

namespace vexa_test {

class CaseInsensitiveMount
{
public:
    CaseInsensitiveMount()
    {
        if (geteuid() != 0) {
            why_ = QStringLiteral("a loop device needs root");
            return;
        }
        if (!dir_.isValid()) {
            why_ = QStringLiteral("no temporary folder");
            return;
        }
        const QString image = dir_.filePath(QStringLiteral("exfat.img"));
        QFile file(image);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(32 << 20)) {
            why_ = QStringLiteral("cannot make the image");
            return;
        }
        file.close();
        if (!run(QStringLiteral("mkfs.exfat"), {image}))
            return;
        QString loop;
        if (!run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), image}, &loop))
            return;
        loop_ = loop.trimmed();
        mount_ = dir_.filePath(QStringLiteral("mnt"));
        QDir().mkpath(mount_);
        if (!run(QStringLiteral("mount.exfat-fuse"), {loop_, mount_})) {
            mount_.clear();
            return;
        }
        mounted_ = true;
    }
    ~CaseInsensitiveMount()
    {
        if (mounted_)
            run(QStringLiteral("umount"), {mount_});
        if (!loop_.isEmpty())
            run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop_});
    }
    CaseInsensitiveMount(const CaseInsensitiveMount &) = delete;
    CaseInsensitiveMount &operator=(const CaseInsensitiveMount &) = delete;

    bool mounted() const { return mounted_; }
    QString why_not() const { return why_; }
    QString path() const { return mount_; }

private:
    // Runs a tool to its end, 30 s at most; false (and why_) when it
    // cannot be run or fails.
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool ended = process.waitForFinished(30000);
        if (!ended) {
            process.kill();
            process.waitForFinished(5000);
        }
        const QString said = QString::fromLocal8Bit(process.readAll());
        if (output)
            *output = said;
        if (process.error() == QProcess::FailedToStart) {
            why_ = program + QStringLiteral(" is not installed");
            return false;
        }
        if (!ended || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
            why_ = program + QStringLiteral(" failed: ") + said;
            return false;
        }
        return true;
    }

    QTemporaryDir dir_;
    QString loop_;
    QString mount_;
    bool mounted_ = false;
    QString why_;
};

} // namespace vexa_test
