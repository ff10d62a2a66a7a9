/*
 * Translates interface texts through one process-wide table and returns a text unchanged when the
 * table lacks it. A language file is parsed into a complete new table, which then replaces the old
 * one, so entries of two languages do not mix.
 */
#include "core/translation_ui.h"

#include "core/text_decode.h"

namespace vexa {

Translation_Dict::Translation_Dict(QHash<QString, QString> table) : table_(std::move(table)) {}

QString Translation_Dict::translation(const QString &text) const
{
    const auto it = table_.constFind(text);
    return it == table_.constEnd() ? text : it.value();
}

QHash<QString, QString> Translation_Dict::parse(const QByteArray &bytes)
{
    QHash<QString, QString> table;
    const QStringList lines = split_lines(decode_utf8_backslash(bytes));
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype tab = line.lastIndexOf(QLatin1Char('\t'));
        // The source may contain tabs itself: "a", tab, "b", tab, "c" maps "a", tab, "b" to "c".
        // An empty source or translation is skipped.
        if (tab <= 0 || tab == line.size() - 1)
            continue;
        table.insert(line.left(tab), line.mid(tab + 1));
    }
    return table;
}

bool Translation_Dict::get_translation_dict_from_file(const QString &path)
{
    QByteArray bytes;
    if (!read_whole_file(path, bytes))
        return false;
    table_ = parse(bytes);
    return true;
}

Translation_Dict &translation_holder()
{
    static Translation_Dict holder;
    return holder;
}

QString translation(const QString &text)
{
    return translation_holder().translation(text);
}

} // namespace vexa
