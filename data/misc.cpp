/*
 * Settles on one encoding for a whole list of lines, then decodes each line with it. The list
 * decoder runs the check once, so its lines can't end up in different encodings.
 */
#include "data/misc.h"

#include "core/global_variable.h"
#include "core/text_encoding.h"

namespace vexa {

namespace {

bool every_line_decodes(const QList<QByteArray> &lines, const QString &encoding)
{
    // Tested before the loop, since an empty list would otherwise make an unknown name fit.
    if (!encoding_known(encoding))
        return false;
    for (const QByteArray &line : lines) {
        if (!decode_strict(line, encoding))
            return false;
    }
    return true;
}

} // namespace

QString check_binary_string_list_encoding(const QList<QByteArray> &lines, const QString &configured)
{
    // Returned without trying it on the lines.
    if (!configured.isEmpty())
        return configured;
    // Order matters: GBK accepts many byte pairs that also occur in UTF-8, so trying it first
    // could claim UTF-8 text.
    QStringList candidates{QStringLiteral("utf-8")};
#ifdef Q_OS_WIN
    candidates << QStringLiteral("ansi");
#endif
    candidates << QStringLiteral("gbk");
    for (const QString &candidate : candidates) {
        if (every_line_decodes(lines, candidate))
            return candidate;
    }
    return QStringLiteral("utf-8");
}

QString check_binary_string_list_encoding(const QList<QByteArray> &lines)
{
    return check_binary_string_list_encoding(
        lines, global_variable().user_configure_data.text(QStringLiteral("encoding")));
}

QString decode_binary_string(const QByteArray &line, const QString &encoding)
{
    return decode_replacing(line, encoding);
}

QStringList decode_binary_string_list(const QList<QByteArray> &lines)
{
    const QString encoding = check_binary_string_list_encoding(lines);
    QStringList out;
    out.reserve(lines.size());
    for (const QByteArray &line : lines)
        out << decode_replacing(line, encoding);
    return out;
}

} // namespace vexa
