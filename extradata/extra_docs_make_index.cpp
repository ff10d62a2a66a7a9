/*
 * Turns the configured documentation files into indexes, saves each to a cache file and puts them
 * into the shared state. The two entry points go through one wrapper, which copies the settings,
 * runs the build inside use_threading and installs the result afterwards. The build itself works
 * on its arguments and returns the finished indexes with their stamps, plus the type and message
 * of a document that failed.
 */
#include "extradata/extra_docs_make_index.h"

#include "core/global_static_filepath.h"
#include "core/misc_functions.h"
#include "extradata/extra_command.h"
#include "extradata/extra_document_index.h"
#include "extradata/extra_history_dat.h"
#include "extradata/extra_mameinfo_dat.h"
#include "extradata/extra_read_history_xml.h"

#include <QFileInfo>

#include <cstdio>

namespace vexa {

// Only the history.xml branch is handed `error`. For the other types a failure leaves it
// untouched, and the caller has to supply its own message.
std::optional<DocumentIndex> build_document_index(const QString &type, const QString &path, ListKind kind,
                                                  QString *error)
{
    if (type == QLatin1String("history.xml"))
        return extra_read_history_xml::get_index(path, kind, error);
    if (type == QLatin1String("history.dat"))
        return extra_history_dat::get_index(path, kind);
    // Both go through the history.dat indexer with the kind fixed to machines, so the caller's
    // `kind` has no effect on them.
    if (type == QLatin1String("sysinfo.dat") || type == QLatin1String("gameinit.dat"))
        return extra_history_dat::get_index(path, ListKind::Mame);
    if (type == QLatin1String("mameinfo.dat") || type == QLatin1String("messinfo.dat"))
        return extra_mameinfo_dat::get_index(path);
    if (type == QLatin1String("command.dat") || type == QLatin1String("command_english.dat"))
        return extra_command::get_index(path);
    // An unknown type looks like an unreadable file to the caller, and so ends a run of
    // build_document_indexes.
    return std::nullopt;
}


QStringList document_index_build_order(ListKind kind)
{
    // The order matters: a failure ends the run, so the documents behind it in the list are not
    // built either.
    if (kind == ListKind::SoftwareList)
        return {QStringLiteral("history.xml"), QStringLiteral("history.dat")};
    return {QStringLiteral("history.xml"),  QStringLiteral("history.dat"),  QStringLiteral("sysinfo.dat"),
            QStringLiteral("mameinfo.dat"), QStringLiteral("messinfo.dat"), QStringLiteral("command.dat"),
            QStringLiteral("command_english.dat"), QStringLiteral("gameinit.dat")};
}

Document_index_build build_document_indexes(ListKind kind, const ConfigRecord &config, const QString &working_folder)
{
    return build_document_indexes(kind, config, working_folder, document_index_build_order(kind));
}

Document_index_build build_document_indexes(ListKind kind, const ConfigRecord &config, const QString &working_folder,
                                            const QStringList &types)
{
    Document_index_build result;
    for (const QString &type : types) {
        const QString path = config.path(type + QStringLiteral("_path"));
        // A document that is not configured or not there is skipped without counting as a failure.
        if (path.isEmpty() || !QFileInfo(path).isFile())
            continue;
        // Taken before the file is read: a file that changes meanwhile
        // leaves an index that is already stale, and is built again.
        const QString stamp = extra_document_index::document_stamp(path);
        QString error;
        std::optional<DocumentIndex> index = build_document_index(type, path, kind, &error);
        if (!index) {
            result.failed_type = type;
            result.error = error.isEmpty() ? QStringLiteral("cannot read %1").arg(path) : error;
            std::fprintf(stderr, "document index of %s not built: %s\n", qPrintable(type), qPrintable(result.error));
            break;
        }
        // An empty index is neither cached nor returned, so installing leaves the index in memory
        // for that type as it was.
        if (index->isEmpty())
            continue;
        const QString cache = working_folder + QLatin1Char('/')
                              + QFileInfo(filepath::document_index_cache(kind, type)).fileName();
        // A failed save is only reported; the index is still returned and used in this run. The
        // save must come first, because the append below moves the index away.
        if (!extra_document_index::save(cache, {*index, stamp}))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(cache));
        result.built.append({type, std::move(*index), stamp});
    }
    return result;
}

void install_document_indexes(GlobalVariable &gv, const Document_index_build &build)
{
    for (const Document_index_build::Built &built : build.built) {
        // Index and stamp are set together, since usable_index trusts an index only when its stamp
        // matches the file.
        if (DocumentIndex *field = extra_document_index::field(gv, built.type)) {
            *field = built.index;
            gv.extra_index_stamps.insert(built.type, built.stamp);
        }
    }
}

namespace {

// Builds the indexes of `types` on the job runner, behind its progress
// bar, and installs them.
Document_index_build build_on_the_job_runner(const QStringList &types)
{
    GlobalVariable &gv = global_variable();
    const ListKind kind = gv.gamelist_type;
    const ConfigRecord config = gv.user_configure_data;
    const QString folder = filepath::working_folder();
    Document_index_build build;
    // The lambda fills the local `build` by reference and the next line reads it, so this relies
    // on use_threading returning only after the job has finished.
    misc_funcs().use_threading([&] { build = build_document_indexes(kind, config, folder, types); });
    install_document_indexes(gv, build);
    return build;
}

} // namespace

Document_index_build extra_docs_make_index()
{
    return build_on_the_job_runner(document_index_build_order(global_variable().gamelist_type));
}

// With a single type, an empty `built` and an empty `failed_type` together mean that the file was
// not there or held no entries.
Document_index_build extra_docs_make_one_index(const QString &type)
{
    return build_on_the_job_runner({type});
}

} // namespace vexa
