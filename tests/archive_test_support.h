#pragma once

// Helpers of the archive and disk tests: the real tools (7-Zip, chdman,
// MAME) run with a time limit, files written and checksummed, and files
// made to have a chosen CRC-32, as MAME judges archive members by size and
// CRC-32 alone.

#include "launch/archive_member.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <zlib.h>

#include <array>
#include <ostream>

namespace vexa {

inline void PrintTo(const ArchiveMember &m, std::ostream *os)
{
    *os << '{' << m.name.toStdString() << ' ' << m.size << (m.is_dir ? " folder" : "");
    if (m.has_crc)
        *os << ' ' << QByteArray::number(m.crc32, 16).toStdString();
    *os << '}';
}

} // namespace vexa

namespace vexa::test {

// The 7-Zip command-line program (7zz of the 7zip package, or the 7z and
// 7za of p7zip), or empty when none is installed.
inline QString seven_zip_program()
{
    for (const char *name : {"7zz", "7z", "7za"}) {
        const QString path = QStandardPaths::findExecutable(QLatin1String(name));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

struct ToolRun
{
    bool finished = false;
    int exit_code = -1;
    QByteArray output; // standard output and error together
};

// Runs a tool in `folder`, at most `timeout_ms`; one that takes longer is
// killed and reported as not finished.
inline ToolRun run_tool(const QString &program, const QStringList &arguments, const QString &folder = QString(),
                        int timeout_ms = 60000)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    ToolRun run;
    run.finished = process.waitForFinished(timeout_ms);
    if (!run.finished) {
        process.kill();
        process.waitForFinished(5000);
    }
    run.exit_code = process.exitCode();
    run.output = process.readAll();
    return run;
}

inline quint32 crc32_of(const QByteArray &bytes)
{
    return quint32(crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

inline bool write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray read_file(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `body` with four bytes appended that give the whole the CRC-32 `crc`.
// The CRC register after the four bytes is fixed by the four table entries
// they select; those are found walking back from the wanted register, and
// the bytes then chosen walking forward from the body's register.
inline QByteArray with_crc32(const QByteArray &body, quint32 crc)
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 c = i;
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    std::array<quint8, 256> by_top_byte{};
    for (quint32 i = 0; i < 256; ++i)
        by_top_byte[table[i] >> 24] = quint8(i);
    std::array<quint8, 4> index{};
    quint32 reg = crc ^ 0xFFFFFFFFu;
    for (int i = 3; i >= 0; --i) {
        index[i] = by_top_byte[reg >> 24];
        reg = (reg ^ table[index[i]]) << 8;
    }
    QByteArray out = body;
    reg = crc32_of(body) ^ 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) {
        const quint8 byte = quint8((reg ^ index[i]) & 0xFF);
        out.append(char(byte));
        reg = (reg >> 8) ^ table[index[i]];
    }
    return out;
}

} // namespace vexa::test
