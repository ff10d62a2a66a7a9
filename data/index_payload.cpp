/*
 * Converts between row identifiers joined by "|" and payload lists of two or three parts.
 */
#include "data/index_payload.h"

namespace vexa {

namespace {

QStringList split_level_1(const QString &identifier)
{
    const qsizetype bar = identifier.indexOf(QLatin1Char('|'));
    if (bar < 0)
        return {identifier, QString()};
    return {identifier.left(bar), identifier.mid(bar + 1)};
}

} // namespace

QStringList index_payload_from_identifier(const QString &identifier, const QString &parent_identifier)
{
    if (parent_identifier.isEmpty())
        return split_level_1(identifier);
    QStringList payload = split_level_1(parent_identifier);
    // The row's identifier must begin with its parent's. The extra 1 skips the bar between them:
    // parent "internal|a" has 10 characters, so "internal|a|b|c" gives "b|c".
    payload << identifier.mid(parent_identifier.size() + 1);
    return payload;
}

QString index_identifier_from_payload(const IndexPayload &payload)
{
    return payload ? payload->join(QLatin1Char('|')) : QString();
}

} // namespace vexa
