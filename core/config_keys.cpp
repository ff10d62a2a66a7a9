/*
 * Describes the configuration's keys from two sides: a table that gives the conversion rule for a
 * key's text, and a builder that gives the known keys, in file order, with their default values.
 * The two are tied by key name alone, so a key whose default is not text needs an entry in both.
 * The list kind changes the columns, their widths and two archive names; the platform changes
 * "mame_path", the shell switch and the separator in paths. image_types() and document_types()
 * supply the path keys at the end of the order.
 */
#include "core/config_keys.h"

#include "core/global_static.h"

namespace vexa {

ConfigRule config_rule(const QString &key)
{
    // A function-local static is filled once, on the first call, and C++ makes that initialization
    // thread-safe; later calls just look the key up.
    static const QHash<QString, ConfigRule> rules = [] {
        QHash<QString, ConfigRule> r;
        r.insert(QStringLiteral("encoding"), ConfigRule::Encoding);
        for (const char *k : {"gamelist_sorted_reverse", "use_shell", "zoomed", "unavailable_mark",
                              "use_locale_sort", "keep_track_of_the_select_item", "show_error_info"})
            r.insert(QLatin1String(k), ConfigRule::Bool);
        for (const char *k : {"gamelist_font_size", "gamelist_header_font_size", "text_font_size",
                              "text_2_font_size", "others_font_size", "high_dpi"})
            r.insert(QLatin1String(k), ConfigRule::Int);
        // Flags such as use_colour_flag stand here and not under Bool, in step with their defaults
        // below, which are the integers 0 and 1.
        for (const char *k :
             {"gamelist_level", "pos1", "pos2", "pos3", "extra_delay_time", "extra_tab_index",
              "extra_delay_time_use_flag", "row_height", "row_height_for_header", "icon_size",
              "tk_scaling_use_flag", "use_colour_flag", "extra_image_usezip", "extra_image_usezip_2",
              "extra_image_search_file_first", "extra_image_keep_aspect_ratio",
              "extra_image_keep_aspect_ratio_2", "extra_image_chooser_index",
              "extra_image_chooser_2_index", "extra_text_chooser_index",
              "extra_command_type_chooser_index"})
            r.insert(QLatin1String(k), ConfigRule::UInt);
        r.insert(QStringLiteral("tk_scaling_number"), ConfigRule::Scale);
        for (const char *k : {"gamelist_columns_to_show_1", "gamelist_columns_to_show_2",
                              "gamelist_columns_to_show_3"})
            r.insert(QLatin1String(k), ConfigRule::Seq);
        r.insert(QStringLiteral("gamelist_columns_width"), ConfigRule::Widths);
        r.insert(QStringLiteral("filter"), ConfigRule::List);
        return r;
    }();
    // A key without an entry, such as "theme", is plain text, and a misspelt key gets the same
    // answer with no error. "extra_text_use_index_1" and "extra_text_use_index_2" also land here:
    // their defaults are the text "1", not a number.
    return rules.value(key, ConfigRule::Text);
}

// The choice is fixed when the program is built, not looked up at run time.
Platform running_platform()
{
#ifdef Q_OS_WIN
    return Platform::Windows;
#else
    return Platform::Other;
#endif
}

// Besides "#0", each list names the columns that gamelist_columns_to_show_1 to _3 use for the same
// kind, so a column added to those defaults needs a width here too.
ColumnWidths default_column_widths(ListKind kind)
{
    auto w = [](const char *name, qint64 width) { return qMakePair(QString::fromLatin1(name), width); };
    if (kind == ListKind::Mame) {
        return {w("#0", 55),       w("#id", 120),        w("year", 50),        w("sourcefile", 80),
                w("manufacturer", 100), w("cloneof", 80), w("translation", 300), w("description", 300),
                w("status", 50),   w("savestate", 50)};
    }
    return {w("#0", 55),        w("#id", 120),        w("xml", 120),         w("name", 120),
            w("year", 50),      w("publisher", 100),  w("cloneof", 80),      w("translation", 300),
            w("description", 300), w("alt_title", 300), w("supported", 50)};
}

namespace {

QStringList names(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *n : list)
        out.append(QString::fromUtf8(n));
    return out;
}

} // namespace

ConfigDefaults get_configure_file_default_value(ListKind kind, Platform platform)
{
    const bool windows = platform == Platform::Windows;
    const bool mame = kind == ListKind::Mame;
    // A path default is the program folder joined with a name; the program
    // folder is the current folder, written as ".".
    const auto path = [windows](const QString &name) {
        // "folders" becomes ".\folders" for Windows and "./folders" otherwise. The separator
        // follows the platform asked for, not the running one, so either set of defaults can be
        // built on either system.
        return (windows ? QStringLiteral(".\\") : QStringLiteral("./")) + name;
    };

    ConfigDefaults d;
    // Order and values are filled together so that they hold the same keys. A key added twice
    // would be listed twice in the order, while the hash kept the later value.
    const auto add = [&d](const QString &key, const ConfigValue &value) {
        d.order.append(key);
        d.values.insert(key, value);
    };
    const auto text = [&add](const char *key, const QString &value) {
        add(QLatin1String(key), ConfigValue::text(value));
    };
    const auto flag = [&add](const char *key, bool value) { add(QLatin1String(key), ConfigValue::boolean(value)); };
    const auto number = [&add](const char *key, qint64 value) {
        add(QLatin1String(key), ConfigValue::integer(value));
    };

    text("mame_path", windows ? path(QStringLiteral("mame.exe")) : QStringLiteral("mame"));
    text("mame_working_directory", QString());
    flag("use_shell", windows);
    flag("show_error_info", true);
    number("high_dpi", 0);
    text("encoding", QString());
    text("size", QStringLiteral("800x600"));
    flag("zoomed", false);
    text("theme", QString());
    text("ui_language", QString());
    text("locale_name", QString());
    flag("use_locale_sort", false);
    flag("keep_track_of_the_select_item", false);
    number("gamelist_level", 1);
    add(QStringLiteral("gamelist_columns_to_show_1"),
        ConfigValue::seq(mame ? names({"#id", "translation", "year", "sourcefile", "manufacturer"})
                              : names({"xml", "name", "translation", "alt_title", "year", "publisher"})));
    add(QStringLiteral("gamelist_columns_to_show_2"),
        ConfigValue::seq(mame ? names({"#id", "description", "year", "sourcefile", "manufacturer"})
                              : names({"xml", "name", "description", "alt_title", "year", "publisher"})));
    add(QStringLiteral("gamelist_columns_to_show_3"),
        ConfigValue::seq(mame ? names({"#id", "translation", "description", "year", "sourcefile",
                                       "manufacturer", "cloneof", "status", "savestate"})
                              : names({"xml", "name", "translation", "description", "alt_title", "year",
                                       "publisher", "cloneof", "supported", "#id"})));
    add(QStringLiteral("gamelist_columns_width"), ConfigValue::widths(default_column_widths(kind)));
    number("use_colour_flag", 1);
    text("foreground", QStringLiteral("black"));
    text("background", QStringLiteral("grey90"));
    text("selectforeground", QStringLiteral("white"));
    text("selectbackground", QStringLiteral("LightBlue4"));
    text("background_for_panedwindow", QStringLiteral("grey50"));
    // Each font key is followed at once by its size key: "text_font" gives "text_font" and then
    // "text_font_size", the name under which config_rule() lists the Int rule.
    for (const char *font : {"gamelist_font", "gamelist_header_font", "text_font", "text_2_font", "others_font"}) {
        text(font, QString());
        add(QLatin1String(font) + QStringLiteral("_size"), ConfigValue::integer(0));
    }
    number("row_height", 0);
    number("row_height_for_header", 0);
    number("icon_size", 16);
    number("tk_scaling_use_flag", 0);
    add(QStringLiteral("tk_scaling_number"), ConfigValue::real(0));
    flag("unavailable_mark", false);
    number("pos1", 150);
    number("pos2", 600);
    number("pos3", 250);
    number("extra_delay_time", 50);
    number("extra_delay_time_use_flag", 1);
    number("extra_tab_index", 0);
    number("extra_image_chooser_index", 1);
    number("extra_image_chooser_2_index", 0);
    number("extra_text_chooser_index", 2);
    number("extra_command_type_chooser_index", 0);
    number("extra_image_usezip", 1);
    number("extra_image_usezip_2", 1);
    number("extra_image_search_file_first", 0);
    text("extra_text_use_index_1", QStringLiteral("1"));
    text("extra_text_use_index_2", QStringLiteral("1"));
    text("index_be_chosen", QString());
    text("game_be_chosen", QString());
    text("gamelist_sorted_by", QString());
    flag("gamelist_sorted_reverse", false);
    add(QStringLiteral("filter"), ConfigValue::list({}));
    number("extra_image_keep_aspect_ratio", 0);
    number("extra_image_keep_aspect_ratio_2", 0);
    text("folders_path", path(QStringLiteral("folders")));
    // Two passes over the same types put the folder keys together, ahead of the archive keys, in
    // the file order. A type "snap" adds "snap_path" with "./snap" here when the platform is not
    // Windows.
    for (const QString &type : image_types())
        add(type + QStringLiteral("_path"), ConfigValue::text(path(type)));
    for (const QString &type : image_types()) {
        QString zip = type + QStringLiteral(".zip");
        // For a kind other than Mame, "snap" and "titles" get archive names of their own:
        // "snap.zip_path" then holds "./snap_sl.zip" instead of "./snap.zip". The key is the same
        // for both kinds.
        if (!mame && (type == QLatin1String("snap") || type == QLatin1String("titles")))
            zip = type + QStringLiteral("_sl.zip");
        add(type + QStringLiteral(".zip_path"), ConfigValue::text(path(zip)));
    }
    // The type serves as both the start of the key and the file name, so a dot in the type stays
    // in its key.
    for (const QString &doc : document_types())
        add(doc + QStringLiteral("_path"), ConfigValue::text(path(doc)));
    return d;
}

} // namespace vexa
