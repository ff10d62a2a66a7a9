// Runs the real programs from an empty folder, as a user would start them.

#include "core/read_user_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// Standard error is not part of output: QProcess keeps the two channels apart by default, so text
// printed there cannot disturb an exact comparison.
struct ProcessRun
{
    int status = -1;
    QString output;
};

// Copies the program into the folder on first use, runs the copy to its end and returns its exit
// code and text. A later call with the same folder reuses the copy.
ProcessRun start_copy(const QString &folder, const QString &program)
{
    const QString copy = folder + "/" + program;
    if (!QFileInfo::exists(copy))
        QFile::copy(QStringLiteral(VEXA_BIN_DIR) + "/" + program, copy);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets a Qt program start on a machine without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    // Started from elsewhere: the program must move to its own folder.
    process.setWorkingDirectory(QDir::tempPath());
    process.start(copy, {});
    // False after 60 seconds, or when the program could not be started. EXPECT is used because
    // ASSERT cannot stand in a function that returns a value.
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// Returns the first word of each line in file order, so "pos1 333" gives "pos1". The three bytes
// of the UTF-8 mark must come first and are cut off before splitting.
QStringList ini_keys(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList keys;
    for (const QByteArray &line : bytes.mid(3).split('\n'))
        if (!line.isEmpty())
            keys.append(QString::fromUtf8(line.left(line.indexOf(' '))));
    return keys;
}

} // namespace

TEST(StartupProcess, WithoutCacheBothProgramsWriteConfigurationAndEndWithStatusOne)
{
    // Both programs run in this one folder, so only the first run meets the blocking file; the
    // second finds the folder already there.
    QTemporaryDir dir;
    // A plain file where the working folder belongs is replaced by the folder.
    QFile blocker(dir.filePath(".vexa"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
    blocker.close();

    const QStringList order = get_configure_file_default_value(ListKind::Mame, Platform::Other).order;
    const struct { const char *program; const char *ini; const char *cache; } runs[] = {
        {"Vexa", "vexa.ini", "cache_data.bin"},
        {"Vexa_sl", "vexa_sl.ini", "cache_data_sl.bin"},
    };
    for (const auto &run : runs) {
        const ProcessRun result = start_copy(dir.path(), run.program);
        EXPECT_EQ(result.status, 1) << run.program;
        EXPECT_EQ(result.output, QStringLiteral(" file is missing:\t.vexa/%1\nexit\n").arg(run.cache));
        EXPECT_TRUE(QFileInfo(dir.filePath(".vexa")).isDir());
        EXPECT_EQ(ini_keys(dir.filePath(".vexa/") + run.ini), order);
    }
}

// A cache that exists but holds other bytes must end the program just as a missing one does.
TEST(StartupProcess, UnreadableCacheCountsAsMissingAndKeepsUserSettings)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(".vexa");
    QFile cache(dir.filePath(".vexa/cache_data.bin"));
    ASSERT_TRUE(cache.open(QIODevice::WriteOnly));
    cache.write("definitely not a cache");
    cache.close();
    QFile ini(dir.filePath(".vexa/vexa.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("pos1 333\n");
    ini.close();

    const ProcessRun result = start_copy(dir.path(), "Vexa");
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.output.contains("file is missing:"));
    // The existing configuration is read, not replaced by defaults.
    QFile again(dir.filePath(".vexa/vexa.ini"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // Compared byte for byte: neither a byte-order mark nor the default keys may have been added.
    EXPECT_EQ(again.readAll(), QByteArray("pos1 333\n"));
}
