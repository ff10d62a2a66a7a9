#include "extradata/extra_document_index.h"

#include "core/global_static_filepath.h"
#include "core/text_decode.h"
#include "data/binary_stream.h"

#include <QFile>
#include <QFileInfo>

namespace vexa::extra_document_index {

namespace {

constexpr std::uint32_t cache_version = 1;
constexpr char cache_magic[8] = {'V', 'E', 'X', 'A', 'D', 'I', 'X', '\x01'};

} // namespace

QByteArray encode(const DocumentIndex &index)
{
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(index.size()));
    for (auto it = index.constBegin(); it != index.constEnd(); ++it) {
        w.text(it.key());
        w.u64(static_cast<std::uint64_t>(it.value()));
    }
    return frame_cache(cache_magic, cache_version, w.bytes());
}

std::optional<DocumentIndex> decode(const QByteArray &bytes)
{
    QByteArray payload;
    if (!unframe_cache(bytes, cache_magic, cache_version, payload))
        return std::nullopt;
    ByteReader r(payload.constData(), payload.size());
    // Each entry is at least a length and a position.
    const std::uint32_t count = r.count(12);
    DocumentIndex index;
    index.reserve(count);
    for (std::uint32_t i = 0; i < count && r.ok(); ++i) {
        const QString key = r.text();
        const std::uint64_t position = r.u64();
        if (position > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            r.fail();
        index.insert(key, static_cast<qint64>(position));
    }
    if (!r.ok() || !r.at_end())
        return std::nullopt;
    return index;
}

bool save(const QString &path, const DocumentIndex &index)
{
    return write_file_atomically(path, encode(index));
}

std::optional<DocumentIndex> load(const QString &path)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return std::nullopt;
    return decode(bytes);
}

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

const DocumentIndex &at_first_use(GlobalVariable &gv, const QString &type)
{
    static const DocumentIndex none;
    DocumentIndex *index = field(gv, type);
    if (!index)
        return none;
    if (index->isEmpty()) {
        const QString cache = filepath::document_index_cache(gv.gamelist_type, type);
        if (QFileInfo(cache).isFile())
            *index = load(cache).value_or(DocumentIndex());
    }
    return *index;
}

} // namespace vexa::extra_document_index
