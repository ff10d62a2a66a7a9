#pragma once

#include <QHash>
#include <QString>

namespace vexa {

// The interface-text table: every text the program shows is written in
// Chinese and passed through `translation`, so a language file can replace
// it. Empty until a language file is loaded, so every text maps to itself.
class Translation_Dict
{
public:
    Translation_Dict() = default;
    explicit Translation_Dict(QHash<QString, QString> table);

    QString translation(const QString &text) const;

    // Replaces the whole table with the entries of a language file.
    // Returns false (and leaves the table as it was) when the file cannot be read.
    bool get_translation_dict_from_file(const QString &path);

    // Parses language-file content: "source<TAB>translation" per line; the
    // source is everything before the last tab of its line.
    static QHash<QString, QString> parse(const QByteArray &bytes);

    qsizetype size() const { return table_.size(); }

private:
    QHash<QString, QString> table_;
};

// The process-wide table.
Translation_Dict &translation_holder();

// Shorthand for translation_holder().translation(text).
QString translation(const QString &text);

// Marks a literal that reaches `translation` later, through a variable: a
// table of labels, a list of notes, a helper's argument. It returns its
// argument unchanged. The interface-text check (tools/check_translations)
// collects the literals so marked as it collects those passed to
// `translation` itself, so each still needs its language-file entry.
template <typename Text>
constexpr Text translation_noop(Text text)
{
    return text;
}

} // namespace vexa
