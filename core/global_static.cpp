/*
 * Supplies the fixed words that the rest of the program builds its lists and configuration keys
 * from: index categories, picture types, document names and the title. Lists that depend on the
 * list kind are built anew at each call and returned by value, while the others are made once and
 * shared by reference. The words are internal keys and leave here untranslated. Their display
 * names come from the tables in core/global_static_key_word_translation.cpp, which must use the
 * same spelling. Only the title is translated here, at each call.
 */
#include "core/global_static.h"

#include "core/translation_ui.h"

namespace vexa {

QString version_string()
{
    return QStringLiteral("Vexa (") + QLatin1String(version_text) + QLatin1Char(')');
}

QString title_string(ListKind kind)
{
    return kind == ListKind::Mame ? translation(QStringLiteral("MAME 街机游戏列表显示器"))
                                  : translation(QStringLiteral("MAME Software List(软件列表)"));
}

// The spelling must match the keys of build_index_translation, since a category without an entry
// there is shown under its raw key.
QStringList index_order(ListKind kind)
{
    if (kind == ListKind::SoftwareList) {
        return {QStringLiteral("all_set"), QStringLiteral("available_set"),
                QStringLiteral("unavailable_set"), QStringLiteral("parent_set"),
                QStringLiteral("clone_set"), QStringLiteral("xml"), QStringLiteral("year"),
                QStringLiteral("publisher"), QStringLiteral("supported")};
    }
    return {QStringLiteral("all_set"),         QStringLiteral("available_set"),
            QStringLiteral("unavailable_set"), QStringLiteral("parent_set"),
            QStringLiteral("clone_set"),       QStringLiteral("bios"),
            QStringLiteral("device"),          QStringLiteral("chd"),
            QStringLiteral("sample"),          QStringLiteral("mechanical"),
            QStringLiteral("softwarelist"),    QStringLiteral("year"),
            QStringLiteral("manufacturer"),    QStringLiteral("sourcefile"),
            QStringLiteral("status"),          QStringLiteral("savestate"),
            QStringLiteral("dump"),            QStringLiteral("sound channels"),
            QStringLiteral("chip cpu"),        QStringLiteral("chip audio"),
            QStringLiteral("input players"),   QStringLiteral("input control"),
            QStringLiteral("display number"),  QStringLiteral("display type"),
            QStringLiteral("display refresh"), QStringLiteral("display rotate"),
            QStringLiteral("display resolution")};
}

const QStringList &image_types()
{
    // Built at the first call and kept until the program ends, so callers may hold the reference.
    // A type added here also needs a pair in build_extra_image_types_translation to get a display
    // name.
    static const QStringList types = {
        QStringLiteral("snap"),          QStringLiteral("titles"),        QStringLiteral("flyers"),
        QStringLiteral("cabinets"),      QStringLiteral("cpanel"),        QStringLiteral("devices"),
        QStringLiteral("marquees"),      QStringLiteral("pcb"),           QStringLiteral("artpreview"),
        QStringLiteral("bosses"),        QStringLiteral("ends"),          QStringLiteral("gameover"),
        QStringLiteral("howto"),         QStringLiteral("logo"),          QStringLiteral("scores"),
        QStringLiteral("select"),        QStringLiteral("versus"),        QStringLiteral("warning"),
        QStringLiteral("other_image_1"), QStringLiteral("other_image_2"), QStringLiteral("other_image_3")};
    return types;
}

QStringList extra_text_types(ListKind kind)
{
    // Software lists have no use for the four machine documents, so their first viewer offers the
    // history files alone.
    if (kind == ListKind::SoftwareList)
        return {QStringLiteral("history.xml"), QStringLiteral("history.dat")};
    return {QStringLiteral("history.xml"),  QStringLiteral("history.dat"),
            QStringLiteral("mameinfo.dat"), QStringLiteral("messinfo.dat"),
            QStringLiteral("gameinit.dat"), QStringLiteral("sysinfo.dat")};
}

const QStringList &extra_text_types_2()
{
    static const QStringList types = {QStringLiteral("command.dat"),
                                      QStringLiteral("command_english.dat")};
    return types;
}

const QStringList &document_types()
{
    // Holds the six machine documents of extra_text_types and the two of extra_text_types_2, but
    // in an order of its own: the command files stand third and fourth. A document added to either
    // viewer has to be added here too.
    static const QStringList types = {
        QStringLiteral("history.xml"),  QStringLiteral("history.dat"),
        QStringLiteral("command.dat"),  QStringLiteral("command_english.dat"),
        QStringLiteral("mameinfo.dat"), QStringLiteral("messinfo.dat"),
        QStringLiteral("gameinit.dat"), QStringLiteral("sysinfo.dat")};
    return types;
}

QString icon_column_name(ListKind kind)
{
    // Each word is also a column key of its own list kind in build_columns_translation; neither
    // kind has the other's.
    return kind == ListKind::Mame ? QStringLiteral("status") : QStringLiteral("supported");
}

} // namespace vexa
