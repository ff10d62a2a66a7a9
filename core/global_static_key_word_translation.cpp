#include "core/global_static_key_word_translation.h"

#include "core/global_static.h"
#include "core/translation_ui.h"

#include <initializer_list>
#include <utility>

namespace vexa {

namespace {

using Pairs = std::initializer_list<std::pair<const char16_t *, const char16_t *>>;

KeyWordTable translated(const Translation_Dict &dict, Pairs pairs)
{
    KeyWordTable table;
    table.reserve(static_cast<qsizetype>(pairs.size()));
    for (const auto &[key, name] : pairs)
        table.insert(QString::fromUtf16(key), dict.translation(QString::fromUtf16(name)));
    return table;
}

QString look_up(const KeyWordTable &table, const QString &key)
{
    const auto it = table.constFind(key);
    return it == table.constEnd() ? key : it.value();
}

int kind_slot(ListKind kind)
{
    return kind == ListKind::Mame ? 0 : 1;
}

} // namespace

KeyWordTable build_columns_translation(ListKind kind, const Translation_Dict &dict)
{
    if (kind == ListKind::SoftwareList) {
        return translated(dict, {{u"#id", u"id"},
                                 {u"name", u"缩写"},
                                 {u"year", u"年代"},
                                 {u"publisher", u"出版商"},
                                 {u"cloneof", u"主版本"},
                                 {u"translation", u"游戏名(译)"},
                                 {u"description", u"游戏名英文"},
                                 {u"alt_title", u"备注名"},
                                 {u"supported", u"支持"}});
    }
    return translated(dict, {{u"#id", u"缩写"},
                             {u"year", u"年代"},
                             {u"sourcefile", u"源代码"},
                             {u"manufacturer", u"制造商"},
                             {u"cloneof", u"主版本"},
                             {u"translation", u"游戏名(译)"},
                             {u"description", u"游戏名英文"},
                             {u"status", u"模拟状态"},
                             {u"savestate", u"存档状态"}});
}

KeyWordTable build_index_translation(ListKind kind, const Translation_Dict &dict)
{
    if (kind == ListKind::SoftwareList) {
        return translated(dict, {{u"all_set", u"所有列表"},
                                 {u"available_set", u"拥有列表"},
                                 {u"unavailable_set", u"未拥有列表"},
                                 {u"parent_set", u"主版本"},
                                 {u"clone_set", u"副版本"},
                                 {u"supported", u"支持"},
                                 {u"year", u"年代"},
                                 {u"publisher", u"出版商"}});
    }
    // The category "savestate" reads 存盘 while the column of the same name
    // reads 存档: two distinct texts, each translatable on its own.
    return translated(dict, {{u"all_set", u"所有列表"},
                             {u"available_set", u"拥有列表"},
                             {u"unavailable_set", u"未拥有列表"},
                             {u"parent_set", u"主版本"},
                             {u"clone_set", u"副版本"},
                             {u"bios", u"bios"},
                             {u"device", u"device"},
                             {u"mechanical", u"mechanical"},
                             {u"softwarelist", u"software list"},
                             {u"chd", u"chd"},
                             {u"sample", u"sample"},
                             {u"year", u"年代"},
                             {u"manufacturer", u"制造商"},
                             {u"sourcefile", u"源代码"},
                             {u"status", u"模拟状态"},
                             {u"savestate", u"存盘状态"},
                             {u"dump", u"dump 问题"},
                             {u"sound channels", u"声音 通道"},
                             {u"chip cpu", u"芯片 cpu"},
                             {u"chip audio", u"芯片 audio"},
                             {u"input players", u"输入 玩家"},
                             {u"input control", u"输入 控制"},
                             {u"display number", u"显示 数量"},
                             {u"display type", u"显示 种类"},
                             {u"display refresh", u"显示 刷新率"},
                             {u"display rotate", u"显示 旋转"},
                             {u"display resolution", u"显示 分辨率"}});
}

KeyWordTable build_extra_image_types_translation(const Translation_Dict &dict)
{
    KeyWordTable table = translated(dict, {{u"snap", u"snap 游戏截图"},
                                           {u"titles", u"titles 游戏标题图"},
                                           {u"flyers", u"flyers 游戏海报"},
                                           {u"other_image_1", u"图片 其它1"},
                                           {u"other_image_2", u"图片 其它2"},
                                           {u"other_image_3", u"图片 其它3"}});
    // The remaining kinds read "图片 <type>"; the whole text is the key of
    // the language file, as it is shown.
    for (const QString &type : image_types()) {
        if (!table.contains(type))
            table.insert(type, dict.translation(QStringLiteral("图片 ") + type));
    }
    return table;
}

KeyWordTable build_extra_text_types_translation(const Translation_Dict &dict)
{
    return translated(dict, {{u"history.xml", u"历史(xml格式)：history.xml"},
                             {u"history.dat", u"历史(dat格式)：history.dat"},
                             {u"mameinfo.dat", u"文档：mameinfo.dat"},
                             {u"messinfo.dat", u"文档：messinfo.dat"},
                             {u"gameinit.dat", u"文档：gameinit.dat"},
                             {u"sysinfo.dat", u"文档：sysinfo.dat"}});
}

KeyWordTable build_extra_text_types_2_translation(const Translation_Dict &dict)
{
    return translated(dict, {{u"command.dat", u"出招表 中文版 command.dat"},
                             {u"command_english.dat", u"出招表 英文版 command_english.dat"}});
}

const KeyWordTable &columns_translation(ListKind kind)
{
    static const KeyWordTable tables[2] = {build_columns_translation(ListKind::Mame, translation_holder()),
                                           build_columns_translation(ListKind::SoftwareList, translation_holder())};
    return tables[kind_slot(kind)];
}

const KeyWordTable &index_translation(ListKind kind)
{
    static const KeyWordTable tables[2] = {build_index_translation(ListKind::Mame, translation_holder()),
                                           build_index_translation(ListKind::SoftwareList, translation_holder())};
    return tables[kind_slot(kind)];
}

const KeyWordTable &extra_image_types_translation()
{
    static const KeyWordTable table = build_extra_image_types_translation(translation_holder());
    return table;
}

const KeyWordTable &extra_text_types_translation()
{
    static const KeyWordTable table = build_extra_text_types_translation(translation_holder());
    return table;
}

const KeyWordTable &extra_text_types_2_translation()
{
    static const KeyWordTable table = build_extra_text_types_2_translation(translation_holder());
    return table;
}

QString column_display_name(ListKind kind, const QString &column)
{
    return look_up(columns_translation(kind), column);
}

QString index_display_name(ListKind kind, const QString &category)
{
    return look_up(index_translation(kind), category);
}

QString image_type_display_name(const QString &type)
{
    return look_up(extra_image_types_translation(), type);
}

QString text_type_display_name(const QString &document)
{
    return look_up(extra_text_types_translation(), document);
}

QString text_type_2_display_name(const QString &document)
{
    return look_up(extra_text_types_2_translation(), document);
}

} // namespace vexa
