#include "listmodel/data_holder_2.h"

#include "core/translation_ui.h"

#include <QRegularExpression>

#include <algorithm>

namespace vexa {

namespace {

// Full Unicode lower-casing, with a direct scan for the ASCII part of a
// text, which is most of every cell. Lower-casing maps character by
// character, so a match inside a leading ASCII stretch is a match of the
// lower-cased text; a text with other characters before a match is
// lower-cased whole.
class Lower_Case_Finder
{
public:
    explicit Lower_Case_Finder(const QString &needle) : needle_(needle.toLower()) {}

    bool operator()(const QString &text) const
    {
        const qsizetype n = text.size();
        const qsizetype m = needle_.size();
        if (m == 0)
            return true;
        const char16_t *hay = reinterpret_cast<const char16_t *>(text.constData());
        const char16_t *pin = reinterpret_cast<const char16_t *>(needle_.constData());
        for (qsizetype i = 0; i < n; ++i) {
            if (hay[i] >= 0x80)
                return text.toLower().contains(needle_);
            if (lower(hay[i]) != pin[0] || n - i < m)
                continue;
            qsizetype k = 1;
            while (k < m && hay[i + k] < 0x80 && lower(hay[i + k]) == pin[k])
                ++k;
            if (k == m)
                return true;
        }
        return false;
    }

private:
    static char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

    QString needle_;
};

} // namespace

std::vector<int> Data_Holder_2::searched_columns(bool &search_id) const
{
    search_id = false;
    std::vector<int> columns;
    const int width = machine_dict ? machine_dict->columns_count() : 0;
    for (const QString &name : state_.search_columns_set) {
        if (name == QLatin1String("#id")) {
            search_id = true;
            continue;
        }
        const auto it = state_.columns_index.constFind(name);
        if (it != state_.columns_index.constEnd() && it.value() >= 0 && it.value() < width)
            columns.push_back(it.value());
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return columns;
}

std::vector<int> Data_Holder_2::search_base_rows(const std::function<bool(const QString &)> &matches) const
{
    std::vector<int> found;
    if (!machine_dict)
        return found;
    bool search_id = false;
    const std::vector<int> columns = searched_columns(search_id);
    const StringPool &pool = machine_dict->pool();
    // Verdict per pool text: -1 not tested yet, else 0 or 1. Years, makers
    // and source files repeat thousands of times, and are tested once.
    std::vector<signed char> verdict(pool.size(), -1);
    const auto test = [&](StrRef ref) {
        signed char &v = verdict[ref];
        if (v < 0)
            v = matches(pool.at(ref)) ? 1 : 0;
        return v == 1;
    };
    for (int row : rows_to_search()) {
        bool hit = search_id && test(machine_dict->id_ref(row));
        for (std::size_t i = 0; !hit && i < columns.size(); ++i)
            hit = test(machine_dict->value_ref(row, columns[i]));
        if (hit)
            found.push_back(row);
    }
    return found;
}

void Data_Holder_2::show_search_result(std::vector<int> rows)
{
    // The base list is already in the remembered order, so the matches
    // keep it; sorting again only records the key as the sort does.
    flag_search = true;
    set_list(true, std::move(rows));
    sort_the_list(sort_key, sort_reverse);
}

void Data_Holder_2::generate_new_list_by_search(const QString &text)
{
    if (state_.search_ignorecase != 0) {
        Lower_Case_Finder finder(text);
        show_search_result(search_base_rows([&finder](const QString &s) { return finder(s); }));
    } else {
        show_search_result(search_base_rows([&text](const QString &s) { return s.contains(text); }));
    }
}

QString Data_Holder_2::generate_new_list_by_search_regular(const QString &pattern)
{
    QRegularExpression::PatternOptions options = QRegularExpression::UseUnicodePropertiesOption;
    if (state_.search_ignorecase != 0)
        options |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression expression(pattern, options);
    if (!expression.isValid()) {
        return translation(QStringLiteral("正则表达式有误：")) + expression.errorString() + QStringLiteral(" (")
               + QString::number(expression.patternErrorOffset()) + QLatin1Char(')');
    }
    expression.optimize();
    show_search_result(
        search_base_rows([&expression](const QString &s) { return expression.match(s).hasMatch(); }));
    return QString();
}

} // namespace vexa
