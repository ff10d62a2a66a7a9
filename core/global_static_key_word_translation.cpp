/*
 * Turns internal key words into the names shown to the user. Each builder lists its pairs of key
 * and built-in text and hands them to one helper, which translates the texts through the
 * dictionary it is given. The process-wide tables call these builders once, with
 * translation_holder(), and keep the result in function-local statics. The display functions pick
 * the right table and search it, falling back to the key. A dictionary loaded after a table's
 * first use no longer changes that table, so the language must be in place before.
 */
#include "core/global_static_key_word_translation.h"

#include "core/global_static.h"
#include "core/translation_ui.h"

#include <initializer_list>
#include <utility>

namespace vexa {

namespace {

using Pairs = std::initializer_list<std::pair<const char16_t *, const char16_t *>>;

// Keys go in unchanged and only the names are translated, so look-ups work the same in every
// language. If a key is listed twice, the later pair replaces the earlier one. The pairs are only
// a view of the caller's temporary array and must not be kept beyond the call.
KeyWordTable translated(const Translation_Dict &dict, Pairs pairs)
{
    KeyWordTable table;
    // One allocation for the known number of pairs; the cast is there because size() is unsigned
    // while Qt counts with the signed qsizetype.
    table.reserve(static_cast<qsizetype>(pairs.size()));
    for (const auto &[key, name] : pairs)
        table.insert(QString::fromUtf16(key), dict.translation(QString::fromUtf16(name)));
    return table;
}

QString look_up(const KeyWordTable &table, const QString &key)
{
    // A single search that tells a missing key from one whose name is empty: the first comes back
    // as the key, the second as the empty name. constFind neither inserts the key nor detaches the
    // shared table.
    const auto it = table.constFind(key);
    return it == table.constEnd() ? key : it.value();
}

// The slots must agree with the order of the initialisers in the two-element tables below,
// machines first and software lists second. Swapping one without the other would show each kind
// the names of the other.
int kind_slot(ListKind kind)
{
    return kind == ListKind::Mame ? 0 : 1;
}

} // namespace

// The same key can carry different names in the two kinds, so the tables cannot be merged. "#id"
// reads 缩写 for machines but "id" for software lists, where 缩写 belongs to the "name" column
// instead.
KeyWordTable build_columns_translation(ListKind kind, const Translation_Dict &dict)
{
    if (kind == ListKind::SoftwareList) {
        return translated(dict, {{u"#id", translation_noop(u"id")},
                                 {u"name", translation_noop(u"缩写")},
                                 {u"year", translation_noop(u"年代")},
                                 {u"publisher", translation_noop(u"出版商")},
                                 {u"cloneof", translation_noop(u"主版本")},
                                 {u"translation", translation_noop(u"游戏名(译)")},
                                 {u"description", translation_noop(u"游戏名英文")},
                                 {u"alt_title", translation_noop(u"备注名")},
                                 {u"supported", translation_noop(u"支持")}});
    }
    // Columns such as "name", "publisher" and "alt_title" have no pair here, so asking for them
    // with the machine kind gives back the raw key.
    return translated(dict, {{u"#id", translation_noop(u"缩写")},
                             {u"year", translation_noop(u"年代")},
                             {u"sourcefile", translation_noop(u"源代码")},
                             {u"manufacturer", translation_noop(u"制造商")},
                             {u"cloneof", translation_noop(u"主版本")},
                             {u"translation", translation_noop(u"游戏名(译)")},
                             {u"description", translation_noop(u"游戏名英文")},
                             {u"status", translation_noop(u"模拟状态")},
                             {u"savestate", translation_noop(u"存档状态")}});
}

KeyWordTable build_index_translation(ListKind kind, const Translation_Dict &dict)
{
    if (kind == ListKind::SoftwareList) {
        // Eight pairs for the nine categories that index_order gives for software lists: "xml" has
        // none and is therefore shown as "xml".
        return translated(dict, {{u"all_set", translation_noop(u"所有列表")},
                                 {u"available_set", translation_noop(u"拥有列表")},
                                 {u"unavailable_set", translation_noop(u"未拥有列表")},
                                 {u"parent_set", translation_noop(u"主版本")},
                                 {u"clone_set", translation_noop(u"副版本")},
                                 {u"supported", translation_noop(u"支持")},
                                 {u"year", translation_noop(u"年代")},
                                 {u"publisher", translation_noop(u"出版商")}});
    }
    // The category "savestate" reads 存盘 while the column of the same name
    // reads 存档: two distinct texts, each translatable on its own.
    return translated(dict, {{u"all_set", translation_noop(u"所有列表")},
                             {u"available_set", translation_noop(u"拥有列表")},
                             {u"unavailable_set", translation_noop(u"未拥有列表")},
                             {u"parent_set", translation_noop(u"主版本")},
                             {u"clone_set", translation_noop(u"副版本")},
                             {u"bios", translation_noop(u"bios")},
                             {u"device", translation_noop(u"device")},
                             {u"mechanical", translation_noop(u"mechanical")},
                             {u"softwarelist", translation_noop(u"software list")},
                             {u"chd", translation_noop(u"chd")},
                             {u"sample", translation_noop(u"sample")},
                             {u"year", translation_noop(u"年代")},
                             {u"manufacturer", translation_noop(u"制造商")},
                             {u"sourcefile", translation_noop(u"源代码")},
                             {u"status", translation_noop(u"模拟状态")},
                             {u"savestate", translation_noop(u"存盘状态")},
                             {u"dump", translation_noop(u"dump 问题")},
                             {u"sound channels", translation_noop(u"声音 通道")},
                             {u"chip cpu", translation_noop(u"芯片 cpu")},
                             {u"chip audio", translation_noop(u"芯片 audio")},
                             {u"input players", translation_noop(u"输入 玩家")},
                             {u"input control", translation_noop(u"输入 控制")},
                             {u"display number", translation_noop(u"显示 数量")},
                             {u"display type", translation_noop(u"显示 种类")},
                             {u"display refresh", translation_noop(u"显示 刷新率")},
                             {u"display rotate", translation_noop(u"显示 旋转")},
                             {u"display resolution", translation_noop(u"显示 分辨率")}});
}

// The keys are the 21 words of image_types(). Their order here has no effect, because the result
// is a hash; the order on screen has to come from image_types().
KeyWordTable build_extra_image_types_translation(const Translation_Dict &dict)
{
    // Most kinds read "图片 <type>"; each whole text is the key of the
    // language file, as it is shown, so each is written out here.
    return translated(dict, {{u"snap", translation_noop(u"snap 游戏截图")},
                             {u"titles", translation_noop(u"titles 游戏标题图")},
                             {u"flyers", translation_noop(u"flyers 游戏海报")},
                             {u"cabinets", translation_noop(u"图片 cabinets")},
                             {u"cpanel", translation_noop(u"图片 cpanel")},
                             {u"devices", translation_noop(u"图片 devices")},
                             {u"marquees", translation_noop(u"图片 marquees")},
                             {u"pcb", translation_noop(u"图片 pcb")},
                             {u"artpreview", translation_noop(u"图片 artpreview")},
                             {u"bosses", translation_noop(u"图片 bosses")},
                             {u"ends", translation_noop(u"图片 ends")},
                             {u"gameover", translation_noop(u"图片 gameover")},
                             {u"howto", translation_noop(u"图片 howto")},
                             {u"logo", translation_noop(u"图片 logo")},
                             {u"scores", translation_noop(u"图片 scores")},
                             {u"select", translation_noop(u"图片 select")},
                             {u"versus", translation_noop(u"图片 versus")},
                             {u"warning", translation_noop(u"图片 warning")},
                             {u"other_image_1", translation_noop(u"图片 其它1")},
                             {u"other_image_2", translation_noop(u"图片 其它2")},
                             {u"other_image_3", translation_noop(u"图片 其它3")}});
}

// Takes no list kind, since one table serves both: software lists use just the two history
// entries, machines all six. The file name is part of each text, so a translation has to carry it
// along.
KeyWordTable build_extra_text_types_translation(const Translation_Dict &dict)
{
    return translated(dict, {{u"history.xml", translation_noop(u"历史(xml格式)：history.xml")},
                             {u"history.dat", translation_noop(u"历史(dat格式)：history.dat")},
                             {u"mameinfo.dat", translation_noop(u"文档：mameinfo.dat")},
                             {u"messinfo.dat", translation_noop(u"文档：messinfo.dat")},
                             {u"gameinit.dat", translation_noop(u"文档：gameinit.dat")},
                             {u"sysinfo.dat", translation_noop(u"文档：sysinfo.dat")}});
}

// Kept apart from the first viewer's table, in step with extra_text_types_2(). A document of one
// viewer looked up in the other's table comes back as its bare file name.
KeyWordTable build_extra_text_types_2_translation(const Translation_Dict &dict)
{
    return translated(dict, {{u"command.dat", translation_noop(u"出招表 中文版 command.dat")},
                             {u"command_english.dat", translation_noop(u"出招表 英文版 command_english.dat")}});
}

const KeyWordTable &columns_translation(ListKind kind)
{
    // The first call builds the tables of both kinds, whichever one is asked for, so both take the
    // language loaded at that moment. C++ runs this initialisation once, even if two threads
    // arrive together.
    static const KeyWordTable tables[2] = {build_columns_translation(ListKind::Mame, translation_holder()),
                                           build_columns_translation(ListKind::SoftwareList, translation_holder())};
    return tables[kind_slot(kind)];
}

const KeyWordTable &index_translation(ListKind kind)
{
    static const KeyWordTable tables[2] = {build_index_translation(ListKind::Mame, translation_holder()),
                                           build_index_translation(ListKind::SoftwareList, translation_holder())};
    // The reference stays valid until the program ends, so callers need not copy the table.
    return tables[kind_slot(kind)];
}

const KeyWordTable &extra_image_types_translation()
{
    // Each table has its own first use. Asking for picture names does not build the text tables,
    // and each one is fixed with whatever translation is loaded when it is first needed.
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

// Use this for table columns and index_display_name for categories, even where the key is the
// same: for machines "savestate" is built from 存档状态 as a column and from 存盘状态 as a category.
QString column_display_name(ListKind kind, const QString &column)
{
    return look_up(columns_translation(kind), column);
}

// The kind has to be the one the category came from. "manufacturer" with the software list kind
// finds no entry and is returned as it stands.
QString index_display_name(ListKind kind, const QString &category)
{
    return look_up(index_translation(kind), category);
}

// "snap" gives the translation of "snap 游戏截图", while a type outside the 21 comes back unchanged.
QString image_type_display_name(const QString &type)
{
    return look_up(extra_image_types_translation(), type);
}

// Covers the first viewer's documents only; "command.dat" would come back as "command.dat".
QString text_type_display_name(const QString &document)
{
    return look_up(extra_text_types_translation(), document);
}

// The counterpart for the move lists, where "history.xml" in turn would come back unchanged.
QString text_type_2_display_name(const QString &document)
{
    return look_up(extra_text_types_2_translation(), document);
}

} // namespace vexa
