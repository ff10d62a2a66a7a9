#include "data/data_cache.h"

#include "core/text_decode.h"
#include "data/binary_stream.h"

#include <QFileInfo>

#include <cstdio>

namespace vexa {

namespace {

// Bump when the payload layout changes. 1: first layout.
constexpr std::uint32_t data_cache_version = 1;
constexpr char data_cache_magic[8] = {'V', 'E', 'X', 'A', 'D', 'A', 'T', '\x01'};
constexpr std::uint32_t available_cache_version = 1;
constexpr char available_cache_magic[8] = {'V', 'E', 'X', 'A', 'A', 'V', 'L', '\x01'};

void console(const char *what, const QString &path)
{
    std::fprintf(stderr, "%s %s\n", what, qPrintable(path));
}

class DataSetWriter
{
public:
    explicit DataSetWriter(const AllData &data) : data_(data), pool_(data.machine_dict.pool()) {}

    QByteArray payload()
    {
        // Texts are gathered first, because the pool leads the payload.
        ByteWriter body;
        const MachineDict &rows = data_.machine_dict;
        body.u32(static_cast<std::uint32_t>(rows.columns_count()));
        body.u32(static_cast<std::uint32_t>(rows.size()));
        for (int r = 0; r < rows.size(); ++r) {
            body.u32(rows.id_ref(r));
            for (int c = 0; c < rows.columns_count(); ++c)
                body.u32(rows.value_ref(r, c));
        }
        refs(body, data_.set_data.clone_set.values());
        body.u32(static_cast<std::uint32_t>(data_.dict_data.clone_to_parent.size()));
        for (auto it = data_.dict_data.clone_to_parent.constBegin(); it != data_.dict_data.clone_to_parent.constEnd(); ++it) {
            body.u32(pool_.intern(it.key()));
            body.u32(pool_.intern(it.value()));
        }
        body.u32(static_cast<std::uint32_t>(data_.dict_data.parent_to_clone.size()));
        for (auto it = data_.dict_data.parent_to_clone.constBegin(); it != data_.dict_data.parent_to_clone.constEnd(); ++it) {
            body.u32(pool_.intern(it.key()));
            refs(body, it.value());
        }
        body.u32(static_cast<std::uint32_t>(data_.dict_data.xml.size()));
        for (auto it = data_.dict_data.xml.constBegin(); it != data_.dict_data.xml.constEnd(); ++it) {
            body.u32(pool_.intern(it.key()));
            refs(body, it.value().values());
        }
        body.u32(static_cast<std::uint32_t>(data_.internal_index.size()));
        for (auto it = data_.internal_index.constBegin(); it != data_.internal_index.constEnd(); ++it) {
            body.u32(pool_.intern(it.key()));
            refs(body, it.value().gamelist);
            body.u8(it.value().children ? 1 : 0);
            if (it.value().children) {
                const auto &children = *it.value().children;
                body.u32(static_cast<std::uint32_t>(children.size()));
                for (auto c = children.constBegin(); c != children.constEnd(); ++c) {
                    body.u32(pool_.intern(c.key()));
                    refs(body, c.value());
                }
            }
        }

        ByteWriter head;
        head.text(data_.mame_version);
        head.u32(static_cast<std::uint32_t>(data_.columns.size()));
        for (const QString &column : data_.columns)
            head.text(column);
        head.u32(pool_.size());
        for (const QString &text : pool_.strings())
            head.text(text);
        head.raw(body.bytes());
        return head.bytes();
    }

private:
    void refs(ByteWriter &w, const QStringList &ids)
    {
        w.u32(static_cast<std::uint32_t>(ids.size()));
        for (const QString &id : ids)
            w.u32(pool_.intern(id));
    }

    const AllData &data_;
    StringPool pool_;
};

class DataSetReader
{
public:
    explicit DataSetReader(const QByteArray &payload) : r_(payload.constData(), payload.size()) {}

    std::optional<AllData> read()
    {
        AllData data;
        data.mame_version = r_.text();
        const std::uint32_t ncolumns = r_.count(4);
        for (std::uint32_t i = 0; i < ncolumns && r_.ok(); ++i)
            data.columns.append(r_.text());
        const std::uint32_t npool = r_.count(4);
        MachineDict &rows = data.machine_dict;
        rows.reset(static_cast<int>(ncolumns));
        StringPool &pool = rows.pool_for_building();
        pool.reserve(npool);
        for (std::uint32_t i = 0; i < npool && r_.ok(); ++i)
            pool.append_unique(r_.text());
        strings_ = &pool.strings();

        if (r_.u32() != ncolumns)
            return std::nullopt;
        const std::uint32_t nrows = r_.count(4 * (ncolumns + 1));
        std::vector<StrRef> values(ncolumns);
        for (std::uint32_t i = 0; i < nrows && r_.ok(); ++i) {
            const StrRef id = ref();
            for (auto &v : values)
                v = ref();
            if (r_.ok())
                rows.add_row_refs(id, values);
        }
        rows.finish();
        pool.drop_lookup();

        for (const QString &id : ids())
            data.set_data.clone_set.insert(id);
        complete_sets(data);
        const std::uint32_t nclones = r_.count(8);
        data.dict_data.clone_to_parent.reserve(nclones);
        for (std::uint32_t i = 0; i < nclones && r_.ok(); ++i) {
            const QString clone = text();
            data.dict_data.clone_to_parent.insert(clone, text());
        }
        const std::uint32_t nparents = r_.count(8);
        for (std::uint32_t i = 0; i < nparents && r_.ok(); ++i) {
            const QString parent = text();
            data.dict_data.parent_to_clone.insert(parent, ids());
        }
        const std::uint32_t nxml = r_.count(8);
        for (std::uint32_t i = 0; i < nxml && r_.ok(); ++i) {
            const QString list = text();
            const QStringList members = ids();
            data.dict_data.xml.insert(list, QSet<QString>(members.begin(), members.end()));
        }
        const std::uint32_t ncategories = r_.count(9);
        for (std::uint32_t i = 0; i < ncategories && r_.ok(); ++i) {
            const QString key = text();
            IndexEntry entry;
            entry.gamelist = ids();
            if (r_.u8() == 1) {
                QMap<QString, QStringList> children;
                const std::uint32_t nchildren = r_.count(8);
                for (std::uint32_t c = 0; c < nchildren && r_.ok(); ++c) {
                    const QString child = text();
                    children.insert(child, ids());
                }
                entry.children = std::move(children);
            }
            data.internal_index.insert(key, std::move(entry));
        }
        if (!r_.ok() || !r_.at_end())
            return std::nullopt;
        return data;
    }

private:
    StrRef ref()
    {
        const std::uint32_t v = r_.u32();
        if (v >= strings_->size()) {
            r_.fail();
            return 0;
        }
        return v;
    }
    QString text()
    {
        const StrRef v = ref();
        return r_.ok() ? strings_->at(v) : QString();
    }
    QStringList ids()
    {
        const std::uint32_t n = r_.count(4);
        QStringList out;
        out.reserve(n);
        for (std::uint32_t i = 0; i < n && r_.ok(); ++i)
            out.append(text());
        return out;
    }

    ByteReader r_;
    const std::vector<QString> *strings_ = nullptr;
};

} // namespace

QByteArray encode_data_set(const AllData &data)
{
    return frame_cache(data_cache_magic, data_cache_version, DataSetWriter(data).payload());
}

std::optional<AllData> decode_data_set(const QByteArray &file)
{
    QByteArray payload;
    if (!unframe_cache(file, data_cache_magic, data_cache_version, payload))
        return std::nullopt;
    return DataSetReader(payload).read();
}

std::optional<AllData> read_data_cache(const QString &path)
{
    QByteArray file;
    std::optional<AllData> data;
    if (read_whole_file(path, file))
        data = decode_data_set(file);
    if (!data)
        console("cannot read the data cache:", path);
    return data;
}

bool save_data_cache(const AllData &data, const QString &path)
{
    if (write_file_atomically(path, encode_data_set(data)))
        return true;
    console("saving failed:", path);
    return false;
}

QByteArray encode_id_set(const QSet<QString> &ids)
{
    QStringList sorted = ids.values();
    sorted.sort();
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(sorted.size()));
    for (const QString &id : sorted)
        w.text(id);
    return frame_cache(available_cache_magic, available_cache_version, w.bytes());
}

std::optional<QSet<QString>> decode_id_set(const QByteArray &file)
{
    QByteArray payload;
    if (!unframe_cache(file, available_cache_magic, available_cache_version, payload))
        return std::nullopt;
    ByteReader r(payload.constData(), payload.size());
    const std::uint32_t n = r.count(4);
    QSet<QString> ids;
    ids.reserve(n);
    for (std::uint32_t i = 0; i < n && r.ok(); ++i)
        ids.insert(r.text());
    if (!r.ok() || !r.at_end())
        return std::nullopt;
    return ids;
}

std::optional<QSet<QString>> read_available_cache(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt; // no scan has run yet: nothing to report
    QByteArray file;
    std::optional<QSet<QString>> ids;
    if (read_whole_file(path, file))
        ids = decode_id_set(file);
    if (!ids)
        console("cannot read the availability cache:", path);
    return ids;
}

bool save_available_cache(const QSet<QString> &ids, const QString &path)
{
    if (write_file_atomically(path, encode_id_set(ids)))
        return true;
    console("saving failed:", path);
    return false;
}

} // namespace vexa
