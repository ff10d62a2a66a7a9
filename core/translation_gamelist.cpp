/*
 * Reads game-name translation files into a table and applies it to the machine rows.
 * read_translation_file picks a decoder by encoding name and passes the text to
 * parse_translation_text. The table's keys are lower-case and are compared exactly, so
 * add_translation and count_known_ids find a row only when its id is lower-case too.
 * add_translation fills a second dictionary and moves it over the old one at the end, since it
 * reads the old rows throughout.
 */
#include "core/translation_gamelist.h"

#include "core/text_decode.h"
#include "core/text_encoding.h"

#include <vector>

namespace vexa::translation_gamelist {

namespace {

// An empty name counts as UTF-8, and case and underscores do not matter: "UTF_8" is compared as
// "utf-8".
bool names_utf8(const QString &encoding)
{
    QString n = encoding.trimmed().toLower();
    n.replace(QLatin1Char('_'), QLatin1Char('-'));
    return n.isEmpty() || n == QLatin1String("utf-8") || n == QLatin1String("utf8")
           || n == QLatin1String("utf-8-sig") || n == QLatin1String("utf-8-bom") || n == QLatin1String("utf8-sig")
           || n == QLatin1String("u8");
}

} // namespace

QHash<QString, QString> parse_translation_text(const QString &text)
{
    QHash<QString, QString> table;
    const QChar tab(QLatin1Char('\t'));
    for (const QString &raw : split_lines(text)) {
        const QString line = raw.trimmed();
        const qsizetype first = line.indexOf(tab);
        // indexOf gives -1 without a tab. A line with an id and a tab but no name also ends here,
        // as trimming removed that tab.
        if (first <= 0)
            continue;
        qsizetype second = line.indexOf(tab, first + 1);
        if (second < 0)
            second = line.size();
        if (second == first + 1)
            continue;
        const QString id = line.left(first).trimmed().toLower();
        // For "pacman", tab, "Name", tab, "note", first is 6 and second is 11, so the name is the
        // 4 characters from index 7.
        const QString name = line.mid(first + 1, second - first - 1).trimmed();
        if (id.isEmpty() || name.isEmpty())
            continue;
        table.insert(id, name);
    }
    return table;
}

std::optional<QHash<QString, QString>> read_translation_file(const QString &path, const QString &encoding)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return std::nullopt;
    if (names_utf8(encoding))
        return parse_translation_text(decode_utf8_backslash(bytes));
    // Unlike the UTF-8 path, this one refuses the whole file for a single bad byte, and also for
    // an encoding name the decoder does not know.
    const std::optional<QString> text = decode_strict(bytes, encoding);
    if (!text)
        return std::nullopt;
    return parse_translation_text(*text);
}

void add_translation(const QHash<QString, QString> &table, MachineDict &rows, QStringList &columns)
{
    const int description = static_cast<int>(columns.indexOf(QStringLiteral("description")));
    if (description < 0)
        return;
    const int ncols = static_cast<int>(columns.size());
    // Rows that do not match their column list cannot be addressed safely.
    if (!rows.empty() && rows.columns_count() != ncols)
        return;
    int translated = static_cast<int>(columns.indexOf(QStringLiteral("translation")));
    // With 5 columns and no "translation", out_cols is 6 and translated is 5: the row loop carries
    // columns 0 to 4 and fills the new last one separately.
    const int out_cols = translated < 0 ? ncols + 1 : ncols;
    if (translated < 0)
        translated = ncols;

    // The rows are rebuilt rather than edited in place: editing would leave
    // every replaced name in the text pool, and the pool is saved whole with
    // the cache, so each reload would make the cache file grow. Each old
    // text is carried over once, through `moved`.
    constexpr StrRef none = ~StrRef(0);
    // Indexed by a text's reference in the old pool; `none` marks a text not carried over yet.
    std::vector<StrRef> moved(rows.pool().size(), none);
    MachineDict rebuilt;
    rebuilt.reset(out_cols);
    StringPool &pool = rebuilt.pool_for_building();
    const auto carry = [&](StrRef old) {
        StrRef &slot = moved[old];
        if (slot == none)
            slot = pool.intern(rows.pool().at(old));
        return slot;
    };
    std::vector<StrRef> refs(static_cast<std::size_t>(out_cols));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < ncols; ++c) {
            // The old translation is not carried, so its text reaches the new pool only if
            // something else in the rows or the table uses it.
            if (c != translated)
                refs[static_cast<std::size_t>(c)] = carry(rows.value_ref(r, c));
        }
        const auto it = table.constFind(rows.id(r));
        refs[static_cast<std::size_t>(translated)] =
            it != table.constEnd() ? pool.intern(it.value()) : carry(rows.value_ref(r, description));
        rebuilt.add_row_refs(carry(rows.id_ref(r)), refs);
    }
    rebuilt.finish();
    // The pool's look-up serves interning, so it may go only after the last row has been added.
    pool.drop_lookup();
    rows = std::move(rebuilt);
    // The name is added only once the rows have the extra column; the early returns above leave
    // both unchanged.
    if (out_cols != ncols)
        columns.append(QStringLiteral("translation"));
}

int count_known_ids(const QHash<QString, QString> &table, const MachineDict &rows)
{
    int known = 0;
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (rows.contains(it.key()))
            ++known;
    }
    return known;
}

} // namespace vexa::translation_gamelist
