#include "extradata/extra_zip_archive.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <algorithm>

namespace vexa {

Zip_archive::Zip_archive() = default;

Zip_archive::~Zip_archive()
{
    close();
}

void Zip_archive::close()
{
    if (archive_)
        zip_discard(archive_);
    archive_ = nullptr;
    path_.clear();
    stamp_ = {};
}

Zip_archive::Stamp Zip_archive::stamp_of(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists())
        return {};
    return {file.size(), file.lastModified().toMSecsSinceEpoch()};
}

bool Zip_archive::open(const QString &path)
{
    // One stat per look-up; the archive is opened again only when it changed.
    const Stamp now = stamp_of(path);
    if (archive_ && path == path_ && now == stamp_)
        return true;
    close();
    int error = 0;
    const QByteArray native = QFile::encodeName(path);
    ++opens_;
    archive_ = zip_open(native.constData(), ZIP_RDONLY, &error);
    if (!archive_)
        return false;
    path_ = path;
    stamp_ = now;
    return true;
}

bool Zip_archive::read(const QString &name, QByteArray &bytes) const
{
    bytes.clear();
    if (!archive_)
        return false;
    const QByteArray utf8 = name.toUtf8();
    const zip_int64_t index = zip_name_locate(archive_, utf8.constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > static_cast<zip_uint64_t>(max_member_bytes))
        return false;
    zip_file_t *member = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!member)
        return false;
    // The size in the directory is only a claim until the bytes are there:
    // the buffer grows as they arrive, so a damaged entry that promises
    // 200 MB and holds a few bytes costs a few bytes.
    constexpr zip_uint64_t step = zip_uint64_t(1) << 20;
    zip_uint64_t total = 0;
    bool ok = true;
    while (total < stat.size) {
        const zip_uint64_t want = std::min(step, stat.size - total);
        bytes.resize(static_cast<qsizetype>(total + want));
        const zip_int64_t got = zip_fread(member, bytes.data() + total, want);
        if (got <= 0) {
            ok = false;
            break;
        }
        total += static_cast<zip_uint64_t>(got);
    }
    bytes.resize(static_cast<qsizetype>(total));
    // The checksum is compared once the member has been read to its end.
    char probe;
    if (ok && zip_fread(member, &probe, 1) != 0)
        ok = false;
    if (zip_fclose(member) != 0)
        ok = false;
    if (!ok)
        bytes.clear();
    return ok;
}

} // namespace vexa
