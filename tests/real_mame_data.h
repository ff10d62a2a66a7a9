#pragma once

// The real MAME the integration tests run, and the data made from it once
// per test run by the RealMameData step of ctest (tests/real_mame_data.cmake):
// MAME's own lists "roms.xml" and "roms_sl.xml", and the caches
// "cache_data.bin" and "cache_data_sl.bin" the programs' readers made of them.
// Tests that read that data have a suite name beginning with "RealMame", so
// ctest runs the step before them.

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace real_mame {

inline QString program()
{
    return QString::fromUtf8(VEXA_REAL_MAME);
}

inline bool installed()
{
    return QFileInfo(program()).isExecutable();
}

// The path of one file of the real MAME data; empty when it was not made
// (MAME missing, or the test program run on its own before any ctest run).
inline QString data_file(const char *name)
{
    const QString path = QDir(QString::fromUtf8(VEXA_REAL_MAME_DATA_DIR)).filePath(QString::fromLatin1(name));
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace real_mame
