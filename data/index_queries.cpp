/*
 * Answers which ids belong to an index entry, reading from the loaded state. Folder files that
 * list ids return a section's lines as they are. Files that list names go through one shared
 * routine, which looks up the ids of each name and then takes out the excluded ones. Lookups that
 * find nothing return an empty result or null, and only the setter changes the state.
 */
#include "data/index_queries.h"

#include "data/folders_read.h"

#include <functional>

namespace vexa {

namespace {

QStringList section_lines(const ExternalIndex &index, const QString &path, const std::optional<QString> &section)
{
    const auto file = index.constFind(path);
    if (file == index.constEnd())
        return {};
    return file->value(section ? *section : root_folder_section);
}

bool is_exclusion(const QString &line)
{
    // A dash alone is not enough, so a name may start with one: "-abc" is a name, while "- abc" is
    // an exclusion.
    return line.size() >= 2 && line.at(0) == QLatin1Char('-')
           && (line.at(1) == QLatin1Char(' ') || line.at(1) == QLatin1Char('\t'));
}

} // namespace

QStringList ids_of_named_lists(const QStringList &lines, const std::function<QStringList(const QString &)> &ids_of_name)
{
    QStringList result;
    QSet<QString> excluded;
    // Exclusions are gathered over all lines before they are applied, so one works wherever it
    // stands in the list. The id is lower-cased and trimmed: "- ABC " excludes "abc".
    for (const QString &line : lines) {
        if (is_exclusion(line))
            excluded.insert(line.mid(2).toLower().trimmed());
        else
            result.append(ids_of_name(line));
    }
    // Without exclusions the ids are returned as gathered, repeats included; only the filtering
    // path below also drops repeats.
    if (result.isEmpty() || excluded.isEmpty())
        return result;
    QStringList kept;
    QSet<QString> seen;
    for (const QString &id : std::as_const(result))
        if (!excluded.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            kept.append(id);
        }
    return kept;
}

// The result points into the loaded data set, so it must not be kept beyond the life of that data.
const IdList *find_internal_index_list(const QString &category, const std::optional<QString> &child,
                                       const GlobalVariable &gv)
{
    if (!gv.all_data)
        return nullptr;
    const InternalIndex &index = gv.all_data->internal_index;
    const auto entry = index.constFind(category);
    if (entry == index.constEnd())
        return nullptr;
    // No value means the category's own ids, whereas an empty text is still looked up as a child
    // key.
    if (!child)
        return &entry->gamelist;
    if (!entry->children)
        return nullptr;
    const auto list = entry->children->constFind(*child);
    return list == entry->children->constEnd() ? nullptr : &*list;
}

QStringList get_id_list_from_internal_index(const QString &category, const std::optional<QString> &child,
                                            const GlobalVariable &gv)
{
    const IdList *ids = find_internal_index_list(category, child, gv);
    return ids ? ids->toList() : QStringList();
}

QStringList get_id_list_from_external_index(const QString &path, const std::optional<QString> &section,
                                            const GlobalVariable &gv)
{
    return section_lines(gv.external_index, path, section);
}

QStringList get_id_list_from_external_index_by_source(const QString &path, const std::optional<QString> &section,
                                                      const GlobalVariable &gv)
{
    const QStringList lines = section_lines(gv.external_index_by_source, path, section);
    return ids_of_named_lists(lines, [&gv](const QString &source) {
        return get_id_list_from_internal_index(QStringLiteral("sourcefile"), source, gv);
    });
}

QStringList get_id_list_from_external_index_sl_by_xml(const QString &path, const std::optional<QString> &section,
                                                      const GlobalVariable &gv)
{
    const QStringList lines = section_lines(gv.external_index_sl_by_xml, path, section);
    return ids_of_named_lists(lines, [&gv](const QString &list_name) -> QStringList {
        if (!gv.all_data)
            return {};
        // Held in a named variable so that begin() and end() below come from the same set. Its
        // iteration order is not fixed.
        const QSet<QString> ids = gv.all_data->dict_data.xml.value(list_name);
        return QStringList(ids.begin(), ids.end());
    });
}

QSet<QString> get_id_list_for_available_or_unavailable(const QString &which, const GlobalVariable &gv)
{
    if (which == QLatin1String("available_set")) {
        if (gv.available_hide_set.isEmpty() && gv.available_filter_set.isEmpty())
            return gv.available_set;
        // Works on a copy, because subtract() changes the set it is called on and the shared one
        // must stay whole.
        QSet<QString> ids = gv.available_set;
        ids.subtract(gv.available_hide_set);
        ids.subtract(gv.available_filter_set);
        return ids;
    }
    if (which == QLatin1String("unavailable_set")) {
        if (gv.available_hide_set.isEmpty())
            return gv.unavailable_set;
        // Hidden ids move to the unavailable result, but filtered ones do not. With available {a,
        // b, c}, hidden {b}, filtered {c} and unavailable {d}, the two results are {a} and {b, d}.
        return QSet<QString>(gv.unavailable_set).unite(gv.available_hide_set);
    }
    return {};
}

QStringList get_id_list_of_illegal_items(const QString &path, const std::optional<QString> &section,
                                         const GlobalVariable &gv)
{
    static const QSet<QString> none;
    // With no data set loaded, every id in the section is reported as unknown.
    const QSet<QString> &all = gv.all_data ? gv.all_data->set_data.all_set : none;
    QStringList illegal;
    QSet<QString> seen;
    for (const QString &id : section_lines(gv.external_index, path, section))
        if (!all.contains(id) && !seen.contains(id)) {
            seen.insert(id);
            illegal.append(id);
        }
    return illegal;
}

void set_id_list_for_external_index(const QStringList &ids, const QString &path,
                                    const std::optional<QString> &section, GlobalVariable &gv)
{
    // find() is used because operator[] on the index would add an entry for a file that is not
    // loaded. On the file itself operator[] is wanted, since it creates a missing section.
    const auto file = gv.external_index.find(path);
    if (file == gv.external_index.end())
        return;
    (*file)[section ? *section : root_folder_section] = ids;
}

} // namespace vexa
