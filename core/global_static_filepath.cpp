/*
 * Composes the program's file paths from two roots, the shipped data folder and the working
 * folder. The roots start as relative names and are replaced by use_folders, which has to run
 * before a path is used. Paths are put together at each call, so later calls follow the new roots,
 * but a string taken earlier keeps the old one. Two further functions convert between real paths
 * in the shipped data and the portable form stored in settings.
 */
#include "core/global_static_filepath.h"

#include <QDir>

namespace vexa::filepath {

namespace {
// Beside the program until start-up chooses otherwise (see use_folders).
QString &shipped() { static QString folder = QStringLiteral("vexa_source"); return folder; }
QString &working() { static QString folder = QStringLiteral(".vexa"); return folder; }
// The prefix used in stored settings. It stays the same when use_folders moves the shipped data
// elsewhere.
const QString shipped_name = QStringLiteral("vexa_source");

QString in_working(const QString &name) { return working_folder() + QLatin1Char('/') + name; }
// Both list kinds share one working folder, so the two names given must differ or one kind would
// overwrite the other's file.
QString by_kind(ListKind kind, const char *mame, const char *sl)
{
    return in_working(QLatin1String(kind == ListKind::Mame ? mame : sl));
}
} // namespace

// Give both folders without a trailing slash, because the path functions add their own separator.
void use_folders(const QString &source, const QString &working_folder)
{
    shipped() = source;
    working() = working_folder;
}

QString source_folder() { return shipped(); }
QString images_folder() { return source_folder() + QStringLiteral("/images"); }
QString ui_translation_folder() { return source_folder() + QStringLiteral("/ui_translation"); }
QString image(const QString &file_name) { return images_folder() + QLatin1Char('/') + file_name; }
QString manual_folder() { return source_folder() + QStringLiteral("/docs"); }

QString working_folder() { return working(); }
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
QString shipped_file(const QString &setting)
{
    // Written on Windows too, with backslashes.
    const QString path = QString(setting).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // With the default folder the setting is already a valid path and comes back untouched. The
    // slash in the prefix keeps a name such as "vexa_source_old/a.png" from matching.
    if (source_folder() == shipped_name || !path.startsWith(shipped_name + QLatin1Char('/')))
        return setting;
    // With the data in /usr/share/vexa, "vexa_source\images\a.png" becomes
    // "/usr/share/vexa/images/a.png": the first 11 characters are cut and the slash after them is
    // kept.
    return source_folder() + path.mid(shipped_name.size());
}

QString setting_for_shipped_file(const QString &path)
{
    const QString folder = QDir(source_folder()).absolutePath();
    // A relative path is taken from the shipped folder, not from the current one. Cleaning
    // resolves "..", so a path that climbs out of the folder fails the prefix test below.
    const QString file = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    if (!file.startsWith(folder + QLatin1Char('/')))
        return {};
    // For the folder /usr/share/vexa, "/usr/share/vexa/docs/a.html" gives
    // "vexa_source/docs/a.html". On Windows the result has backslashes, which shipped_file turns
    // back.
    return QDir::toNativeSeparators(shipped_name + file.mid(folder.size()));
}

QString list_xml(ListKind kind) { return kind == ListKind::Mame ? roms_xml() : roms_sl_xml(); }

QString document_index_cache(ListKind kind, const QString &document)
{
    // history files differ per list kind; the other documents exist only for machines.
    QString stem = document;
    // The extension stays part of the stem, so history.xml and history.dat get separate caches.
    // For software lists "history.xml" gives "cache_index_history_xml_sl.bin"; "sysinfo.dat" gives
    // "cache_index_sysinfo_dat.bin" for either kind.
    stem.replace(QLatin1Char('.'), QLatin1Char('_'));
    const bool per_kind = document == QLatin1String("history.xml")
                          || document == QLatin1String("history.dat");
    const QString suffix = per_kind && kind == ListKind::SoftwareList ? QStringLiteral("_sl") : QString();
    return in_working(QStringLiteral("cache_index_") + stem + suffix + QStringLiteral(".bin"));
}

} // namespace vexa::filepath
