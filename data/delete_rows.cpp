/*
 * Works out which rows of the data set go, builds a smaller copy without them and writes that copy
 * to the data cache. The request is first turned into a set of ids that the data set really holds;
 * its size then decides between doing nothing, removing the cache file and saving a slimmer set.
 * The data set in gv is only read.
 */
#include "data/delete_rows.h"

#include "data/data_cache.h"
#include "data/xml_parse_mame.h"

#include <QFile>
#include <QFileInfo>

namespace vexa {

namespace {

template<typename Ids> QStringList kept_ids(const Ids &ids, const QSet<QString> &doomed)
{
    QStringList kept;
    kept.reserve(ids.size());
    for (const QString &id : ids)
        if (!doomed.contains(id))
            kept.append(id);
    return kept;
}

} // namespace

AllData data_set_without(const AllData &data, const QSet<QString> &doomed)
{
    AllData out = data;
    out.machine_dict.remove_rows(doomed);
    out.set_data.clone_set.subtract(doomed);
    complete_sets(out);

    // In these loops erase hands back the following iterator, so each pass advances in just one of
    // its two branches.
    DictData &dict = out.dict_data;
    for (auto it = dict.clone_to_parent.begin(); it != dict.clone_to_parent.end();)
        it = doomed.contains(it.key()) ? dict.clone_to_parent.erase(it) : std::next(it);
    // Each parent's clones keep their document order.
    for (auto it = dict.parent_to_clone.begin(); it != dict.parent_to_clone.end();) {
        it.value() = kept_ids(it.value(), doomed);
        it = it.value().isEmpty() ? dict.parent_to_clone.erase(it) : std::next(it);
    }
    for (auto it = dict.xml.begin(); it != dict.xml.end();) {
        it.value().subtract(doomed);
        it = it.value().isEmpty() ? dict.xml.erase(it) : std::next(it);
    }

    for (IndexEntry &entry : out.internal_index) {
        entry.gamelist = kept_ids(entry.gamelist, doomed);
        if (entry.children)
            for (IdList &ids : *entry.children)
                ids = kept_ids(ids, doomed);
    }
    // Has to come after the loop, since only the cut lists show which entries have become empty.
    xml_parse_mame::clean_internal_index(out.internal_index);
    return out;
}

DeleteRowsOutcome delete_current_rows_in_game_list(GlobalVariable &gv, const std::optional<QStringList> &current_ids,
                                                   bool reverse, const QString &cache_path)
{
    if (!gv.all_data || !current_ids || current_ids->isEmpty())
        return DeleteRowsOutcome::Nothing;
    const QSet<QString> &all = gv.all_data->set_data.all_set;
    const QSet<QString> listed(current_ids->begin(), current_ids->end());
    QSet<QString> doomed;
    if (reverse) {
        for (const QString &id : all)
            if (!listed.contains(id))
                doomed.insert(id);
    } else {
        // Ids unknown to the data set are dropped, so doomed is a subset of all and equal sizes
        // further down mean that every row goes: 3 of 3 is a full deletion, 2 of 3 a slimmer save.
        for (const QString &id : listed)
            if (all.contains(id))
                doomed.insert(id);
    }
    if (doomed.isEmpty())
        return DeleteRowsOutcome::Nothing;
    if (doomed.size() == all.size()) {
        // A cache file that is already absent counts as deleted.
        if (QFileInfo::exists(cache_path) && !QFile::remove(cache_path))
            return DeleteRowsOutcome::Failed;
        return DeleteRowsOutcome::DataCacheDeleted;
    }
    AllData slimmer = data_set_without(*gv.all_data, doomed);
    if (!save_data_cache(slimmer, cache_path))
        return DeleteRowsOutcome::Failed;
    // The running program keeps the data set it has: the tables hold row
    // positions into it, and the process ends now anyway.
    return DeleteRowsOutcome::DataSetSaved;
}

} // namespace vexa
