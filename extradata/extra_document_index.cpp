/*
 * Decides whether an index still belongs to the document on disk, and converts indexes to and from
 * their cache bytes. The link between the two is the stamp, kept beside the index in memory and
 * inside the cache. usable_index compares stamps and may load the cache; when it returns null,
 * claim_build grants one build per type and stamp. Both use the same set of tried builds in
 * GlobalVariable, so after a claim the cache is no longer consulted for that pair.
 */
#include "extradata/extra_document_index.h"

#include "core/global_static_filepath.h"
#include "core/text_decode.h"
#include "data/binary_stream.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace vexa::extra_document_index {

namespace {

// Version 2 names the file the index was built from.
constexpr std::uint32_t cache_version = 2;
constexpr char cache_magic[8] = {'V', 'E', 'X', 'A', 'D', 'I', 'X', '\x01'};

} // namespace

// Stamps are compared as whole text, so moving a file or changing its modification time makes its
// index stale even when the content is the same.
QString document_stamp(const QString &path)
{
    const QFileInfo file(path);
    if (path.isEmpty() || !file.isFile())
        return {};
    return QStringLiteral("%1|%2|%3")
        .arg(file.absoluteFilePath())
        .arg(file.size())
        .arg(file.lastModified().toMSecsSinceEpoch());
}

// The payload is the stamp, the number of entries, then a key and a 64-bit position for each.
// decode reads in exactly this order, so a change here needs the same change there and a new
// cache_version.
QByteArray encode(const Cached &cached)
{
    const DocumentIndex &index = cached.index;
    ByteWriter w;
    w.text(cached.stamp);
    w.u32(static_cast<std::uint32_t>(index.size()));
    for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
        w.text(it.key());
        w.u64(static_cast<std::uint64_t>(it.value()));
    }
    return frame_cache(cache_magic, cache_version, w.bytes());
}

std::optional<Cached> decode(const QByteArray &bytes)
{
    QByteArray payload;
    if (!unframe_cache(bytes, cache_magic, cache_version, payload))
        return std::nullopt;
    ByteReader r(payload.constData(), payload.size());
    QString stamp = r.text();
    // Each entry is at least a length and a position.
    const std::uint32_t count = r.count(12);
    DocumentIndex index;
    index.reserve(count);
    // A failed read ends the loop early, and the check after it discards what was gathered.
    for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
        const QString key = r.text();
        const std::uint64_t position = r.u64();
        // Positions are signed in memory; a larger value would turn negative in the cast below, so
        // it counts as damage.
        if (position > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            r.fail();
        index.insert(key, static_cast<qint64>(position));
    }
    // Bytes left over after the last entry also reject the cache, so a partly matching one is not
    // returned.
    if (!r.ok() || !r.at_end())
        return std::nullopt;
    return Cached{std::move(index), std::move(stamp)};
}

bool save(const QString &path, const Cached &cached)
{
    return write_file_atomically(path, encode(cached));
}

std::optional<Cached> load(const QString &path)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return std::nullopt;
    return decode(bytes);
}

// The pointer leads into `gv` itself: writing through it replaces the index in memory, and the
// stamp has to be updated with it.
DocumentIndex *field(GlobalVariable &gv, const QString &type)
{
    if (type == QLatin1String("history.xml"))
        return &gv.extra_index_for_histroty_xml;
    if (type == QLatin1String("history.dat"))
        return &gv.extra_index_for_histroty_dat;
    if (type == QLatin1String("sysinfo.dat"))
        return &gv.extra_index_for_sysinfo_dat;
    if (type == QLatin1String("mameinfo.dat"))
        return &gv.extra_index_for_mameinfo_dat;
    if (type == QLatin1String("messinfo.dat"))
        return &gv.extra_index_for_messinfo_dat;
    if (type == QLatin1String("gameinit.dat"))
        return &gv.extra_index_for_gameinit_dat;
    if (type == QLatin1String("command.dat"))
        return &gv.extra_index_for_command_dat;
    if (type == QLatin1String("command_english.dat"))
        return &gv.extra_index_for_command_english_dat;
    return nullptr;
}

const DocumentIndex *usable_index(GlobalVariable &gv, const QString &type, const QString &path)
{
    DocumentIndex *index = field(gv, type);
    const QString now = document_stamp(path);
    if (!index || now.isEmpty())
        return nullptr;
    const bool in_step = gv.extra_index_stamps.value(type) == now;
    // First use, or the index in memory is of another file: the cache may
    // hold the right one (the other program, or an earlier run, built it).
    // Once a build for this file was tried, the cache has nothing newer.
    if ((index->isEmpty() || !in_step) && !gv.extra_index_builds_tried.contains(type + QLatin1Char('|') + now)) {
        const QString cache = filepath::document_index_cache(gv.gamelist_type, type);
        if (QFileInfo(cache).isFile()) {
            // A cache with another stamp is dropped, leaving the index and stamp in memory
            // untouched.
            if (std::optional<Cached> cached = load(cache); cached && cached->stamp == now) {
                *index = std::move(cached->index);
                gv.extra_index_stamps.insert(type, now);
            }
        }
    }
    // The stamp is looked up again because the cache may just have replaced it. An empty index is
    // refused even when it is in step.
    if (index->isEmpty() || gv.extra_index_stamps.value(type) != now)
        return nullptr;
    return index;
}

bool claim_build(GlobalVariable &gv, const QString &type, const QString &path)
{
    const QString now = document_stamp(path);
    // Refused without being recorded, so a file that appears later can still claim its build.
    if (now.isEmpty() || !field(gv, type))
        return false;
    // Must be formed like the key in usable_index, which looks for it in the same set.
    const QString key = type + QLatin1Char('|') + now;
    if (gv.extra_index_builds_tried.contains(key))
        return false;
    // Recorded when the build is granted, not when it succeeds, so a failed build counts as tried
    // too.
    gv.extra_index_builds_tried.insert(key);
    return true;
}

} // namespace vexa::extra_document_index
