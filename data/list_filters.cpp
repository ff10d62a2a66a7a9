/*
 * Turns the keys of two user filters into sets of ids to leave out, and works out which keys are
 * worth offering. The ids come from the internal index, either from a category's own list or from
 * the list of one of its children, while "parent" and "clone" are answered from the set data. The
 * functions keep no state and leave the data set unchanged; each result is built anew from the
 * arguments.
 */
#include "data/list_filters.h"

namespace vexa {

namespace {

// A missing key gives the same answer as a category with an empty list.
bool has_level_1_ids(const InternalIndex &index, const QString &key)
{
    const auto entry = index.constFind(key);
    return entry != index.constEnd() && !entry->gamelist.isEmpty();
}

// Empty when the category is missing, has no children or lacks this child, so callers need no test
// of their own.
QStringList child_ids(const InternalIndex &index, const QString &key, const QString &child)
{
    const auto entry = index.constFind(key);
    if (entry == index.constEnd() || !entry->children)
        return {};
    return entry->children->value(child);
}

// A filter key that stands for a child of a category: "driver status good"
// is the child "good" of "status", "supported no" the child "no" of
// "supported".
struct Child_Key
{
    const char *key;
    const char *category;
    const char *child;
};
constexpr Child_Key mame_child_keys[] = {{"driver status good", "status", "good"},
                                         {"driver status imperfect", "status", "imperfect"},
                                         {"driver status preliminary", "status", "preliminary"}};
constexpr Child_Key software_child_keys[] = {{"supported yes", "supported", "yes"},
                                             {"supported partial", "supported", "partial"},
                                             {"supported no", "supported", "no"}};
constexpr const char *mame_category_keys[] = {"bios", "device", "mechanical", "chd", "softwarelist"};

} // namespace

QStringList global_filter_offered_keys(const AllData &data, ListKind kind)
{
    // These two are offered without a look at the data, even when one of the sets is empty.
    QStringList keys{QStringLiteral("parent"), QStringLiteral("clone")};
    const InternalIndex &index = data.internal_index;
    if (kind == ListKind::Mame) {
        for (const char *key : mame_category_keys)
            if (has_level_1_ids(index, QString::fromLatin1(key)))
                keys << QString::fromLatin1(key);
        for (const Child_Key &child : mame_child_keys)
            if (!child_ids(index, QString::fromLatin1(child.category), QString::fromLatin1(child.child)).isEmpty())
                keys << QString::fromLatin1(child.key);
    } else {
        for (const Child_Key &child : software_child_keys)
            if (!child_ids(index, QString::fromLatin1(child.category), QString::fromLatin1(child.child)).isEmpty())
                keys << QString::fromLatin1(child.key);
    }
    return keys;
}

QSet<QString> global_filter_set(const QSet<QString> &keys, const AllData &data, const QSet<QString> &all_hide_list)
{
    QSet<QString> ids = all_hide_list;
    const InternalIndex &index = data.internal_index;
    const auto add = [&ids](const auto &more) {
        for (const QString &id : more)
            ids.insert(id);
    };
    for (const QString &key : keys) {
        if (key == QLatin1String("parent")) {
            ids.unite(data.set_data.parent_set);
            continue;
        }
        if (key == QLatin1String("clone")) {
            ids.unite(data.set_data.clone_set);
            continue;
        }
        bool found = false;
        // Both tables have three rows and the bound `table + 3` relies on it, so a row added to
        // either needs this loop changed too. For "supported no" the match is in the second table
        // and adds the ids under child "no" of "supported".
        for (const auto &table : {std::begin(mame_child_keys), std::begin(software_child_keys)}) {
            for (const Child_Key *child = table; child != table + 3; ++child)
                if (key == QLatin1String(child->key)) {
                    add(child_ids(index, QString::fromLatin1(child->category), QString::fromLatin1(child->child)));
                    // Set even when the child has no ids, so that a child key is not looked up as
                    // a category below.
                    found = true;
                }
        }
        if (!found)
            add(index.value(key).gamelist);
    }
    return ids;
}

QStringList available_filter_offered_keys(const AllData &data)
{
    QStringList keys;
    for (const QString &key : available_filter_keys)
        if (has_level_1_ids(data.internal_index, key))
            keys << key;
    return keys;
}

// With the filter {bios, x} and the boxes bios off, device on and chd on, the first loop drops
// bios and keeps x, which has no box; the second adds the other two, giving {x, chd, device}. A
// key repeated in the filter is kept once, at its first place.
QStringList available_filter_after(const QStringList &filter, const QHash<QString, bool> &boxes)
{
    QStringList keys;
    for (const QString &key : filter)
        if (!keys.contains(key) && boxes.value(key, true))
            keys << key;
    QStringList checked;
    for (auto box = boxes.cbegin(); box != boxes.cend(); ++box)
        if (box.value() && !keys.contains(box.key()))
            checked << box.key();
    // Added keys in a fixed order, so the same choice writes the same file.
    checked.sort();
    return keys + checked;
}

QSet<QString> available_filter_set(const QStringList &filter, const AllData &data)
{
    QSet<QString> ids;
    // A configured key that is not an available-list key is ignored, and one missing from the
    // index adds nothing.
    for (const QString &key : filter)
        if (available_filter_keys.contains(key))
            for (const QString &id : data.internal_index.value(key).gamelist)
                ids.insert(id);
    return ids;
}

} // namespace vexa
