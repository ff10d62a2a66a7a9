#include "core/global_static_filepath.h"

namespace vexa::filepath {

namespace {
QString in_working(const QString &name) { return working_folder() + QLatin1Char('/') + name; }
QString by_kind(ListKind kind, const char *mame, const char *sl)
{
    return in_working(QLatin1String(kind == ListKind::Mame ? mame : sl));
}
} // namespace

QString source_folder() { return QStringLiteral("vexa_source"); }
QString images_folder() { return source_folder() + QStringLiteral("/images"); }
QString ui_translation_folder() { return source_folder() + QStringLiteral("/ui_translation"); }
QString image(const QString &file_name) { return images_folder() + QLatin1Char('/') + file_name; }

QString working_folder() { return QStringLiteral(".vexa"); }
QString out_folder() { return in_working(QStringLiteral("out")); }
QString themes_folder() { return in_working(QStringLiteral("themes")); }
QString emu_folder() { return in_working(QStringLiteral("emu")); }
QString emu_sl_folder() { return in_working(QStringLiteral("emu_sl")); }
QString emu_source_folder() { return in_working(QStringLiteral("emu_source")); }
QString docs_folder() { return in_working(QStringLiteral("docs")); }
QString out_txt() { return in_working(QStringLiteral("out.txt")); }
QString roms_xml() { return in_working(QStringLiteral("roms.xml")); }
QString roms_sl_xml() { return in_working(QStringLiteral("roms_sl.xml")); }

QString config_file(ListKind kind) { return by_kind(kind, "vexa.ini", "vexa_sl.ini"); }
QString cache_data(ListKind kind) { return by_kind(kind, "cache_data.bin", "cache_data_sl.bin"); }
QString cache_available(ListKind kind)
{
    return by_kind(kind, "cache_available.bin", "cache_available_sl.bin");
}
QString cache_audit(ListKind kind) { return by_kind(kind, "cache_audit.bin", "cache_audit_sl.bin"); }
QString cache_audit_results(ListKind kind)
{
    return by_kind(kind, "cache_audit_results.bin", "cache_audit_results_sl.bin");
}
QString hide_list(ListKind kind) { return by_kind(kind, "hide_list.txt", "hide_list_sl.txt"); }
QString hide_list_all(ListKind kind)
{
    return by_kind(kind, "hide_list_all.txt", "hide_list_all_sl.txt");
}
QString translation_file(ListKind kind)
{
    return by_kind(kind, "translation.txt", "translation_sl.txt");
}
QString list_xml(ListKind kind) { return kind == ListKind::Mame ? roms_xml() : roms_sl_xml(); }

QString document_index_cache(ListKind kind, const QString &document)
{
    // history files differ per list kind; the other documents exist only for machines.
    QString stem = document;
    stem.replace(QLatin1Char('.'), QLatin1Char('_'));
    const bool per_kind = document == QLatin1String("history.xml")
                          || document == QLatin1String("history.dat");
    const QString suffix = per_kind && kind == ListKind::SoftwareList ? QStringLiteral("_sl") : QString();
    return in_working(QStringLiteral("cache_index_") + stem + suffix + QStringLiteral(".bin"));
}

} // namespace vexa::filepath
