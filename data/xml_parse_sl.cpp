#include "data/xml_parse_sl.h"

#include "data/index_grouping.h"
#include "data/software_list_reader.h"
#include "data/utf8_text_pool.h"
#include "data/xml_stream_reader.h"

#include <QFileInfo>

#include <cstdio>
#include <thread>

namespace vexa::xml_parse_sl {

namespace {

constexpr StrRef absent = SoftwareRecord::absent;

class Builder
{
public:
    Builder(const SoftwareListReader &reader, Utf8TextPool &pool)
        : records_(reader.records()), lists_(reader.lists()), texts_(pool.take())
    {
    }

    AllData build()
    {
        AllData data;
        choose_columns(data);
        MachineDict &dict = data.machine_dict;
        dict.reset(static_cast<int>(fields_.size()));
        dict.pool_for_building() = std::move(texts_);
        pool_ = &dict.pool();
        // From here on the texts are only read, so the rows and the index
        // are built side by side.
        std::thread rows_thread([&] {
            rows(dict);
            relations(data.dict_data);
        });
        sets(data.set_data);
        lists(data);
        index(data);
        rows_thread.join();
        return data;
    }

private:
    const QString &text(StrRef ref) const { return pool_->at(ref); }

    // The same sets complete_sets() makes from the rows, made from the
    // records instead so they need not wait for the rows.
    void sets(SetData &sets)
    {
        sets.all_set.reserve(static_cast<qsizetype>(records_.size()));
        for (const SoftwareRecord &r : records_) {
            sets.all_set.insert(text(r.id));
            (r.cloneof != absent ? sets.clone_set : sets.parent_set).insert(text(r.id));
        }
    }

    void relations(DictData &dict)
    {
        for (const SoftwareRecord &r : records_) {
            if (r.cloneof == absent)
                continue;
            dict.clone_to_parent.insert(text(r.id), text(r.cloneof));
            dict.parent_to_clone[text(r.cloneof)].append(text(r.id));
        }
    }

    void lists(AllData &data)
    {
        // A list that occurs twice keeps the items of its last occurrence.
        for (const auto &[list, ids] : lists_) {
            QSet<QString> set;
            set.reserve(static_cast<qsizetype>(ids.size()));
            for (const StrRef id : ids)
                set.insert(text(id));
            data.dict_data.xml.insert(text(list), std::move(set));
        }
    }

    void grouped(InternalIndex &index, const char *key, StrRef SoftwareRecord::*field)
    {
        IndexGrouping grouping;
        grouping.reserve(records_.size());
        for (const SoftwareRecord &r : records_)
            if (r.*field != absent)
                grouping.add(r.*field, r.id);
        index.insert(QString::fromLatin1(key), {QStringList(), grouping.children(*pool_)});
    }

    void index(AllData &data)
    {
        InternalIndex &index = data.internal_index;
        std::vector<StrRef> all;
        std::vector<StrRef> clones;
        std::vector<StrRef> parents;
        all.reserve(records_.size());
        for (const SoftwareRecord &r : records_) {
            all.push_back(r.id);
            (r.cloneof != absent ? clones : parents).push_back(r.id);
        }
        index.insert(QStringLiteral("all_set"), {texts_of(all, *pool_), std::nullopt});
        index.insert(QStringLiteral("clone_set"), {texts_of(clones, *pool_), std::nullopt});
        index.insert(QStringLiteral("parent_set"), {texts_of(parents, *pool_), std::nullopt});

        QMap<QString, QStringList> lists;
        for (auto it = data.dict_data.xml.constBegin(); it != data.dict_data.xml.constEnd(); ++it)
            lists.insert(it.key() + QStringLiteral(".xml"), it.value().values());
        index.insert(QStringLiteral("xml"), {QStringList(), std::move(lists)});

        grouped(index, "year", &SoftwareRecord::year);
        grouped(index, "publisher", &SoftwareRecord::publisher);
        grouped(index, "supported", &SoftwareRecord::supported);
    }

    void choose_columns(AllData &data)
    {
        struct Column
        {
            const char *name;
            StrRef SoftwareRecord::*field;
        };
        static const Column candidates[] = {
            {"supported", &SoftwareRecord::supported}, {"xml", &SoftwareRecord::xml},
            {"name", &SoftwareRecord::name},           {"description", &SoftwareRecord::description},
            {"year", &SoftwareRecord::year},           {"publisher", &SoftwareRecord::publisher},
            {"alt_title", &SoftwareRecord::alt_title}, {"cloneof", &SoftwareRecord::cloneof},
            {"translation", &SoftwareRecord::description},
        };
        for (const Column &column : candidates) {
            // The translation starts out as the description, so it is a
            // column even where no item has a description.
            bool present = std::string_view(column.name) == "translation";
            for (std::size_t i = 0; !present && i < records_.size(); ++i)
                present = records_[i].*column.field != absent;
            if (present) {
                data.columns.append(QString::fromLatin1(column.name));
                fields_.push_back(column.field);
            }
        }
    }

    void rows(MachineDict &dict)
    {
        std::vector<StrRef> values(fields_.size());
        for (const SoftwareRecord &r : records_) {
            for (std::size_t c = 0; c < fields_.size(); ++c) {
                const StrRef value = r.*fields_[c];
                values[c] = value == absent ? empty_ : value;
            }
            dict.add_row_refs(r.id, values);
        }
        dict.finish();
    }

    const std::vector<SoftwareRecord> &records_;
    const std::vector<std::pair<StrRef, std::vector<StrRef>>> &lists_;
    const StrRef empty_ = Utf8TextPool::empty_ref;
    StringPool texts_;
    const StringPool *pool_ = nullptr;
    std::vector<StrRef SoftwareRecord::*> fields_;
};

} // namespace

std::optional<AllData> main(const QString &path, const std::atomic<bool> *cancel)
{
    Utf8TextPool pool;
    // MAME's software lists hold about one distinct text per 250 bytes and
    // one item per 700 bytes; reserving ahead spares rebuilding the tables.
    const auto size = static_cast<std::size_t>(std::max<qint64>(0, QFileInfo(path).size()));
    pool.reserve(size / 200);
    SoftwareListReader items(pool);
    items.reserve(size / 700);
    XmlStreamReader reader(items);
    const XmlStreamReader::Result result = reader.run(path, cancel);
    switch (result) {
    case XmlStreamReader::Result::Finished:
        break;
    case XmlStreamReader::Result::Stopped:
        std::fprintf(stderr, "software lists: %s: %s\n", qPrintable(path), qPrintable(items.error()));
        return std::nullopt;
    case XmlStreamReader::Result::Cancelled:
        std::fprintf(stderr, "software lists: reading %s was cancelled\n", qPrintable(path));
        return std::nullopt;
    case XmlStreamReader::Result::Failed:
        std::fprintf(stderr, "software lists: %s\n", qPrintable(reader.error()));
        return std::nullopt;
    }
    std::fprintf(stderr, "software lists: %zu items in %zu lists\n", items.records().size(), items.lists().size());
    return Builder(items, pool).build();
}

} // namespace vexa::xml_parse_sl
