/*
 * Takes a translation file through three separate steps: check it, write its table into the
 * installed data set, save that data set to its cache. The check only reads, so a refused file
 * leaves the data set as it was. A caller runs the steps in order, passing the checked table on to
 * the apply step, which changes the data set in place in memory.
 */
#include "data/translation_reload.h"

#include "core/global_static_filepath.h"
#include "core/global_variable.h"
#include "core/translation_gamelist.h"
#include "core/translation_ui.h"
#include "data/data_cache.h"

#include <QFileInfo>

namespace vexa {

namespace {

TranslationFileCheck refused(const QString &warning)
{
    TranslationFileCheck check;
    check.warning = warning;
    return check;
}

} // namespace

TranslationFileCheck check_translation_file(const QString &path, const MachineDict &rows)
{
    if (path.isEmpty())
        return refused(translation(QStringLiteral("未指翻译定文件")));
    if (!QFileInfo::exists(path))
        return refused(translation(QStringLiteral("翻译文件不存在：")) + path);
    std::optional<QHash<QString, QString>> table = translation_gamelist::read_translation_file(path);
    if (!table)
        return refused(translation(QStringLiteral("读取翻译文件，出错。注意将文件的 文本编码 保存为 utf-8-bom")));
    if (table->isEmpty())
        return refused(translation(QStringLiteral("读取翻译文件，翻译数量为 0 ，翻译任务取消")));
    // One known id is enough. The table is then passed on whole, unknown ids included.
    if (translation_gamelist::count_known_ids(*table, rows) == 0)
        return refused(translation(QStringLiteral("有效翻译数量为 0 ，翻译任务取消")));
    TranslationFileCheck check;
    check.ok = true;
    check.table = std::move(*table);
    return check;
}

void apply_translation_to_data_set(GlobalVariable &gv, const QHash<QString, QString> &table)
{
    if (!gv.all_data)
        return;
    AllData &data = *gv.all_data;
    // Must be read before add_translation, which may add the column; afterwards an old column and
    // a new one look alike.
    const bool had_column = data.columns.contains(QStringLiteral("translation"));
    translation_gamelist::add_translation(table, data.machine_dict, data.columns);
    if (had_column || !data.columns.contains(QStringLiteral("translation")))
        return;
    const QString column = QStringLiteral("translation");
    // The index is looked up in the finished column list, so it holds wherever the column was put.
    gv.columns_index.insert(column, static_cast<int>(data.columns.indexOf(column)));
    // Every column is searched until the user narrows it; a new one too.
    gv.search_columns_set.insert(column);
}

bool save_installed_data_set(const GlobalVariable &gv)
{
    return gv.all_data && save_data_cache(*gv.all_data, filepath::cache_data(gv.gamelist_type));
}

QString cache_save_failed_warning(const GlobalVariable &gv)
{
    return translation(QStringLiteral("保存缓存文件，出错：")) + filepath::cache_data(gv.gamelist_type);
}

} // namespace vexa
