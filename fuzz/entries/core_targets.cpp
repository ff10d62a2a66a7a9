#include "fuzz/entries/fuzz_targets.h"
#include "fuzz/entries/scratch_file.h"

#include "core/config_keys.h"
#include "core/read_user_config.h"
#include "core/translation_gamelist.h"
#include "core/translation_ui.h"
#include "data/machine_dict.h"

namespace vexa::fuzz {

namespace {

// The configuration file, as start-up reads it for either program; what it
// reads must come back unchanged through a save, or a hand-edited value
// would silently change at the next start.
std::optional<QString> config_file(const std::uint8_t *data, std::size_t size)
{
    const QHash<QString, QString> raw = parse_ini(input_bytes(data, size));
    for (const ListKind kind : {ListKind::Mame, ListKind::SoftwareList}) {
        const ConfigDefaults defaults = get_configure_file_default_value(kind);
        const ConfigRecord live = validate_configure(raw, defaults, kind);
        const QByteArray saved = format_ini(live, defaults.order);
        const ConfigRecord again = validate_configure(parse_ini(saved), defaults, kind);
        if (!(again == live)) {
            for (const QString &key : defaults.order)
                if (!(again.value(key) == live.value(key)))
                    return QStringLiteral("%1: %2 reads back as %3")
                        .arg(key, live.value(key).notation(), again.value(key).notation());
        }
    }
    return std::nullopt;
}

// Interface language files: every entry the table holds must translate.
std::optional<QString> language_file(const std::uint8_t *data, std::size_t size)
{
    const QHash<QString, QString> table = Translation_Dict::parse(input_bytes(data, size));
    const Translation_Dict dict(table);
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (it.key().isEmpty() || it.value().isEmpty())
            return QStringLiteral("an entry with an empty side");
        if (dict.translation(it.key()) != it.value())
            return QStringLiteral("entry %1 does not translate").arg(it.key());
    }
    return std::nullopt;
}

// Game-name translation files in UTF-8 and in a configured legacy encoding,
// then applied to a few rows as the first run and the reload do.
std::optional<QString> gamelist_translation(const std::uint8_t *data, std::size_t size)
{
    const QString path = scratch_file(QStringLiteral("translation.txt"), data, size);
    for (const QString &encoding : {QString(), QStringLiteral("gbk")}) {
        const auto table = translation_gamelist::read_translation_file(path, encoding);
        if (!table)
            continue;
        QStringList columns{QStringLiteral("description"), QStringLiteral("year")};
        MachineDict rows;
        rows.reset(2);
        for (const char *id : {"pacman", "puckman", "sf2"})
            rows.add_row(QString::fromLatin1(id), {QStringLiteral("Name of ") + QLatin1String(id), QStringLiteral("1980")});
        rows.finish();
        translation_gamelist::add_translation(*table, rows, columns);
        if (rows.size() != 3 || rows.columns_count() != columns.size())
            return QStringLiteral("the rows lost their shape");
        const int translated = static_cast<int>(columns.indexOf(QStringLiteral("translation")));
        for (int r = 0; r < rows.size(); ++r) {
            const QString want = table->value(rows.id(r), rows.value(r, 0));
            if (rows.value(r, translated) != want)
                return QStringLiteral("row %1 is not translated as its file says").arg(rows.id(r));
        }
    }
    return std::nullopt;
}

} // namespace

void add_core_targets(std::vector<FuzzTarget> &targets)
{
    targets.push_back({"config_file", config_file});
    targets.push_back({"language_file", language_file});
    targets.push_back({"gamelist_translation", gamelist_translation});
}

} // namespace vexa::fuzz
