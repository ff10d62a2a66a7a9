#include "data/data_cache.h"

#include "core/large_pages.h"
#include "core/text_decode.h"
#include "data/binary_stream.h"
#include "data/shared_text_block.h"
#include "data/text_copies.h"

#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <limits>

namespace vexa {

namespace {

// Bump when the payload layout changes. 1: first layout. 2: the payload in
// blocks (head, texts, rows, links, index); the texts as one UTF-8 block
// with their UTF-16 lengths, loaded into one shared buffer. 3: each id list
// of the index says whether it holds row numbers or texts. 4: the payload's
// check is the word sum (the magic's last byte says so), not the CRC-32.
// 5: the texts in the order loading reads them (the ids first, in row
// order), and the links in that order too.
constexpr std::uint32_t data_cache_version = 5;

// How an id list of the index is stored: the rows of its ids, when every id
// is one (as in every category the readers build), else the texts.
constexpr std::uint8_t ids_as_rows = 0;
constexpr std::uint8_t ids_as_texts = 1;
constexpr char data_cache_magic[8] = {'V', 'E', 'X', 'A', 'D', 'A', 'T', '\x02'};
constexpr std::uint32_t available_cache_version = 1;
constexpr char available_cache_magic[8] = {'V', 'E', 'X', 'A', 'A', 'V', 'L', '\x01'};

void console(const char *what, const QString &path)
{
    std::fprintf(stderr, "%s %s\n", what, qPrintable(path));
}

// Sets and maps are written in text order, not in their hashes' order, so
// the same data makes the same file.
QStringList sorted(QStringList texts)
{
    texts.sort();
    return texts;
}

class DataSetWriter
{
public:
    explicit DataSetWriter(const AllData &data) : data_(data)
    {
        // Loading fills the id sets and maps by walking the ids in row
        // order; with the ids' texts first and in that order, the walk reads
        // memory in sequence instead of jumping across every text read.
        const MachineDict &dict = data.machine_dict;
        const StringPool &old = dict.pool();
        new_ref_.assign(old.size(), unset);
        pool_.reserve(old.size());
        for (int r = 0; r < dict.size(); ++r)
            new_ref_[dict.id_ref(r)] = pool_.intern(dict.id(r));
        for (StrRef ref = 0; ref < old.size(); ++ref)
            if (new_ref_[ref] == unset)
                new_ref_[ref] = pool_.intern(old.at(ref));
    }

    QByteArray payload()
    {
        // The texts block goes second but is written last: the links and
        // the index may add texts that no row holds (a parent that is not
        // listed, a category key).
        ByteWriter rows;
        const MachineDict &dict = data_.machine_dict;
        rows.u32(static_cast<std::uint32_t>(dict.columns_count()));
        rows.u32(static_cast<std::uint32_t>(dict.size()));
        for (int r = 0; r < dict.size(); ++r)
            rows.u32(new_ref_[dict.id_ref(r)]);
        for (int r = 0; r < dict.size(); ++r)
            for (int c = 0; c < dict.columns_count(); ++c)
                rows.u32(new_ref_[dict.value_ref(r, c)]);

        // The sets and maps are written in text order, which for ids is row
        // order, rather than in their hashes' order: loading then reads the
        // texts in sequence, and the same data makes the same file.
        ByteWriter links;
        sorted_refs(links, data_.set_data.clone_set);
        const auto &parent_of = data_.dict_data.clone_to_parent;
        links.u32(static_cast<std::uint32_t>(parent_of.size()));
        for (const QString &clone : sorted(parent_of.keys())) {
            links.u32(pool_.intern(clone));
            links.u32(pool_.intern(parent_of.value(clone)));
        }
        const auto &clones_of = data_.dict_data.parent_to_clone;
        links.u32(static_cast<std::uint32_t>(clones_of.size()));
        for (const QString &parent : sorted(clones_of.keys())) {
            links.u32(pool_.intern(parent));
            refs(links, clones_of.value(parent)); // the clones keep their document order
        }
        links.u32(static_cast<std::uint32_t>(data_.dict_data.xml.size()));
        for (auto it = data_.dict_data.xml.constBegin(); it != data_.dict_data.xml.constEnd(); ++it) {
            links.u32(pool_.intern(it.key()));
            sorted_refs(links, it.value());
        }

        ByteWriter index;
        index.u32(static_cast<std::uint32_t>(data_.internal_index.size()));
        for (auto it = data_.internal_index.constBegin(); it != data_.internal_index.constEnd(); ++it) {
            index.u32(pool_.intern(it.key()));
            index_ids(index, it.value().gamelist);
            index.u8(it.value().children ? 1 : 0);
            if (it.value().children) {
                const auto &children = *it.value().children;
                index.u32(static_cast<std::uint32_t>(children.size()));
                for (auto c = children.constBegin(); c != children.constEnd(); ++c) {
                    index.u32(pool_.intern(c.key()));
                    index_ids(index, c.value());
                }
            }
        }

        ByteWriter head;
        head.text(data_.mame_version);
        head.u32(static_cast<std::uint32_t>(data_.columns.size()));
        for (const QString &column : data_.columns)
            head.text(column);

        SharedTextBlock block;
        for (const QString &text : pool_.strings())
            block.append(text);
        ByteWriter texts;
        texts.u32(pool_.size());
        for (const std::uint32_t length : block.lengths())
            texts.u32(length);
        texts.u32(static_cast<std::uint32_t>(block.utf8().size()));
        texts.raw(block.utf8());

        QByteArray payload;
        for (ByteWriter *part : {&head, &texts, &rows, &links, &index})
            append_block(payload, part->bytes());
        return payload;
    }

private:
    static constexpr StrRef unset = std::numeric_limits<StrRef>::max();

    void refs(ByteWriter &w, const QStringList &ids)
    {
        w.u32(static_cast<std::uint32_t>(ids.size()));
        for (const QString &id : ids)
            w.u32(pool_.intern(id));
    }
    void sorted_refs(ByteWriter &w, const QSet<QString> &ids) { refs(w, sorted(ids.values())); }

    void index_ids(ByteWriter &w, const IdList &ids)
    {
        const MachineDict &dict = data_.machine_dict;
        std::vector<std::uint32_t> rows;
        if (ids.table() && ids.table() == dict.shared_ids().get()) {
            rows.assign(ids.positions().begin(), ids.positions().end());
        } else {
            rows.reserve(static_cast<std::size_t>(ids.size()));
            for (const QString &id : ids) {
                const int row = dict.row_of(id);
                if (row == MachineDict::npos)
                    break;
                rows.push_back(static_cast<std::uint32_t>(row));
            }
        }
        if (rows.size() != static_cast<std::size_t>(ids.size())) {
            w.u8(ids_as_texts);
            refs(w, ids);
            return;
        }
        w.u8(ids_as_rows);
        w.u32(static_cast<std::uint32_t>(rows.size()));
        for (const std::uint32_t row : rows)
            w.u32(row);
    }

    const AllData &data_;
    StringPool pool_;
    // The rows' texts' places in pool_, by their places in the rows' pool.
    std::vector<StrRef> new_ref_;
};

// Reads the blocks in order into a data set. Until the reader's finish()
// the bytes may be damage, so every count and reference is checked before
// it is used.
class DataSetReader
{
public:
    explicit DataSetReader(CacheBlockReader &blocks) : blocks_(blocks) {}

    std::optional<AllData> read()
    {
        AllData data;
        if (!head(data) || !texts(data) || !rows(data) || !links(data) || !index(data) || !blocks_.finish())
            return std::nullopt;
        return data;
    }

private:
    bool head(AllData &data)
    {
        ByteReader r(blocks_.next());
        data.mame_version = r.text();
        const std::uint32_t ncolumns = r.count(4);
        for (std::uint32_t i = 0; i < ncolumns && r.ok(); ++i)
            data.columns.append(r.text());
        return blocks_.ok() && r.ok() && r.at_end();
    }

    bool texts(AllData &data)
    {
        ByteReader r(blocks_.next());
        const std::uint32_t n = r.count(4 + 1);
        std::vector<std::uint32_t> lengths(n);
        if (const char *at = r.raw(qsizetype(n) * 4); at && n > 0)  // an empty vector's data() may be null
            std::memcpy(lengths.data(), at, std::size_t(n) * 4);
        const std::uint32_t bytes = r.u32();
        const char *utf8 = r.raw(bytes);
        if (!blocks_.ok() || !r.ok() || !r.at_end())
            return false;
        std::optional<std::vector<QString>> texts = SharedTextBlock::texts(QByteArrayView(utf8, bytes), lengths.data(), n);
        if (!texts)
            return false;
        data.machine_dict.reset(static_cast<int>(data.columns.size()));
        // Handed over whole: the pool is the block's texts, in order.
        data.machine_dict.pool_for_building().assign_unique(std::move(*texts));
        strings_ = &data.machine_dict.pool().strings();
        return true;
    }

    // The rows' references are only taken here; the rows are made by
    // links(), beside the maps.
    bool rows(AllData &data)
    {
        ByteReader r(blocks_.next());
        const std::uint32_t ncolumns = r.u32();
        if (ncolumns != static_cast<std::uint32_t>(data.columns.size()))
            return false;
        const std::uint32_t nrows = r.count(4 * (ncolumns + 1));
        row_ids_ = refs_in_place(r, nrows);
        row_cells_ = refs_in_place(r, std::uint64_t(nrows) * ncolumns);
        return blocks_.ok() && r.ok() && r.at_end();
    }

    bool links(AllData &data)
    {
        r_ = ByteReader(blocks_.next());
        const std::uint32_t nclone = r_.count(4);
        const std::vector<StrRef> clones = refs_in_place(r_, nclone);
        if (!r_.ok())
            return false;
        // The clone set and the maps after it need only the texts, the rows
        // and the id sets only the rows: with the large lists each half is a
        // good part of the load, so the first is read on a second thread.
        struct Maps
        {
            bool ok = false;
            QSet<QString> clone_set;
            DictData dict;
        };
        auto maps = std::async(std::launch::async, [this, &clones, rest = r_]() mutable {
            Maps out;
            // Every reference left in the block is at most one copy.
            TextCopies copy(strings_->empty() ? QString() : strings_->front(), clones.size() + static_cast<std::size_t>(rest.left() / 4));
            out.clone_set.reserve(static_cast<qsizetype>(clones.size()));
            for (const StrRef clone : clones)
                out.clone_set.insert(copy((*strings_)[clone]));
            out.ok = read_maps(rest, out.dict, copy) && rest.at_end();
            return out;
        });
        data.machine_dict.set_sorted_rows(std::move(row_ids_), std::move(row_cells_));
        // Look-ups, the sort by id and the id sets take the rows to be in
        // ascending id order (by code point, as the writer keeps them), each
        // id once. The sum guards the bytes, but a file put together
        // otherwise must read as no cache rather than as a list that breaks
        // later.
        bool ok = data.machine_dict.in_id_order();
        // Every clone is a row, and the parents are the rows left: with the
        // ids once each, the clone set and the parent set then divide the
        // rows between them.
        std::vector<bool> clone_row(static_cast<std::size_t>(data.machine_dict.size()), false);
        for (std::size_t i = 0; ok && i < clones.size(); ++i) {
            const int row = data.machine_dict.row_of((*strings_)[clones[i]]);
            ok = row != MachineDict::npos;
            if (ok)
                clone_row[static_cast<std::size_t>(row)] = true;
        }
        if (ok)
            complete_sets_by_row(data, clone_row);
        Maps read = maps.get();
        if (!ok || !read.ok || !blocks_.ok())
            return false;
        data.set_data.clone_set = std::move(read.clone_set);
        data.dict_data = std::move(read.dict);
        return true;
    }

    // Clone to parent, parent to clones, and the software lists' members.
    bool read_maps(ByteReader &r, DictData &dict, TextCopies &copy) const
    {
        const std::uint32_t nclones = r.count(8);
        dict.clone_to_parent.reserve(nclones);
        for (std::uint32_t i = 0; i < nclones && r.ok(); ++i) {
            QString clone = copy(text(r));
            dict.clone_to_parent.emplace(std::move(clone), copy(text(r)));
        }
        const std::uint32_t nparents = r.count(8);
        dict.parent_to_clone.reserve(nparents);
        for (std::uint32_t i = 0; i < nparents && r.ok(); ++i) {
            QString parent = copy(text(r));
            dict.parent_to_clone.emplace(std::move(parent), ids(r, &copy));
        }
        const std::uint32_t nxml = r.count(8);
        for (std::uint32_t i = 0; i < nxml && r.ok(); ++i) {
            const QString list = text(r);
            const std::uint32_t n = r.count(4);
            QSet<QString> &members = *dict.xml.insert(dict.xml.cend(), list, {});
            members.reserve(n);
            for (std::uint32_t m = 0; m < n && r.ok(); ++m)
                members.insert(copy(text(r)));
        }
        return r.ok();
    }

    bool index(AllData &data)
    {
        r_ = ByteReader(blocks_.next());
        rows_table_ = data.machine_dict.shared_ids();
        const std::uint32_t ncategories = r_.count(10);
        for (std::uint32_t i = 0; i < ncategories && r_.ok(); ++i) {
            const QString key = text(r_);
            IndexEntry entry;
            entry.gamelist = index_ids();
            if (r_.u8() == 1) {
                IndexChildren children;
                const std::uint32_t nchildren = r_.count(9);
                for (std::uint32_t c = 0; c < nchildren && r_.ok(); ++c) {
                    const QString child = text(r_);
                    // Written in key order, so each key goes at the end.
                    children.insert(children.cend(), child, index_ids());
                }
                entry.children = std::move(children);
            }
            data.internal_index.insert(data.internal_index.cend(), key, std::move(entry));
        }
        return blocks_.ok() && r_.ok() && r_.at_end();
    }

    // An id list of the index: rows, as positions in the shared id list, or
    // texts.
    IdList index_ids()
    {
        const std::uint8_t form = r_.u8();
        if (form == ids_as_texts)
            return ids(r_);
        const std::uint32_t n = r_.count(4);
        const char *at = r_.raw(qsizetype(n) * 4);
        if (form != ids_as_rows || !at) {
            r_.fail();
            return {};
        }
        QList<std::uint32_t> rows(n);
        if (n > 0)
            std::memcpy(rows.data(), at, std::size_t(n) * 4);
        const auto limit = static_cast<std::uint32_t>(rows_table_->size());
        if (std::any_of(rows.cbegin(), rows.cend(), [limit](std::uint32_t row) { return row >= limit; })) {
            r_.fail();
            return {};
        }
        return IdList(rows_table_, std::move(rows));
    }

    // `n` references copied out whole, each checked against the texts.
    std::vector<StrRef> refs_in_place(ByteReader &r, std::uint64_t n)
    {
        std::vector<StrRef> out;
        const char *at = n <= std::uint64_t(std::numeric_limits<qsizetype>::max() / 4) ? r.raw(qsizetype(n) * 4) : nullptr;
        if (!at) {
            r.fail();
            return out;
        }
        large_pages::reserve(out, n);
        out.resize(n);
        if (n > 0)
            std::memcpy(out.data(), at, std::size_t(n) * 4);
        const StrRef limit = static_cast<StrRef>(strings_->size());
        if (std::any_of(out.begin(), out.end(), [limit](StrRef v) { return v >= limit; }))
            r.fail();
        return out;
    }
    // The helpers below take the reader they read from: the maps are read
    // on a thread of their own, beside the one reading the rest.
    StrRef ref(ByteReader &r) const
    {
        const std::uint32_t v = r.u32();
        if (v >= strings_->size()) {
            r.fail();
            return 0;
        }
        return v;
    }
    // The pool's own text, so a set or a map takes its one copy from it.
    const QString &text(ByteReader &r) const
    {
        static const QString none;
        const StrRef v = ref(r);
        return r.ok() ? strings_->at(v) : none;
    }
    QStringList ids(ByteReader &r, TextCopies *copy = nullptr) const
    {
        const std::uint32_t n = r.count(4);
        const char *at = r.raw(qsizetype(n) * 4);
        if (!at)
            return {};
        // Filled in place: appending one by one costs several times more.
        QStringList out(n);
        QString *slot = out.data();
        const std::vector<QString> &strings = *strings_;
        for (std::uint32_t i = 0; i < n; ++i) {
            std::uint32_t v;
            std::memcpy(&v, at + std::size_t(i) * 4, 4);
            if (v >= strings.size()) {
                r.fail();
                return {};
            }
            slot[i] = copy ? (*copy)(strings[v]) : strings[v];
        }
        return out;
    }

    CacheBlockReader &blocks_;
    ByteReader r_{nullptr, 0};
    const std::vector<QString> *strings_ = nullptr;
    std::shared_ptr<const QStringList> rows_table_;
    std::vector<StrRef> row_ids_;
    std::vector<StrRef> row_cells_;
};

} // namespace

QByteArray encode_data_set(const AllData &data)
{
    return frame_cache(data_cache_magic, data_cache_version, DataSetWriter(data).payload());
}

std::optional<AllData> decode_data_set(const QByteArray &file)
{
    CacheBlockReader blocks(file, data_cache_magic, data_cache_version);
    return DataSetReader(blocks).read();
}

std::optional<AllData> read_data_cache(const QString &path)
{
    std::optional<AllData> data;
    // Block by block, so the file's bytes are never all held beside the
    // data set they become.
    if (QFileInfo(path).isFile()) {
        CacheBlockReader blocks(path, data_cache_magic, data_cache_version);
        data = DataSetReader(blocks).read();
    }
    if (!data)
        console("cannot read the data cache:", path);
    return data;
}

std::size_t data_set_bytes_estimate(const QString &path)
{
    return static_cast<std::size_t>(std::max<qint64>(0, QFileInfo(path).size())) * 4;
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
    const QStringList in_order = sorted(ids.values());
    ByteWriter w;
    w.u32(static_cast<std::uint32_t>(in_order.size()));
    for (const QString &id : in_order)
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
