/*
 * Extracts BIOS set names from MAME's XML machine list and picks a uni BIOS among them. The three
 * functions form a chain: the parser gives names in document order, the filter narrows them, and
 * the chooser returns one. They share no state, and an empty list passes through as an empty
 * result.
 */
#include "launch/bios_sets.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace vexa {

std::optional<QStringList> bios_sets_from_listxml(const QByteArray &xml, const QString &machine)
{
    QXmlStreamReader reader(xml);
    QStringList names;
    bool found = false;
    int depth = 0;
    // While this is -1, no "biosset" is collected; found stays true after the element closes, so a
    // second machine of the same name adds nothing.
    int inside_machine_at = -1;   // depth of the chosen machine element
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QStringView tag = reader.name();
            if (depth == 2 && !found && (tag == u"machine" || tag == u"game")) {
                const QXmlStreamAttributes attributes = reader.attributes();
                // Only the XML side is normalised, so the caller must pass the id already trimmed
                // and in lower case.
                if (attributes.hasAttribute(QStringLiteral("name"))
                    && attributes.value(QStringLiteral("name")).toString().trimmed().toLower() == machine) {
                    found = true;
                    inside_machine_at = depth;
                }
            } else if (depth == inside_machine_at + 1 && inside_machine_at > 0 && tag == u"biosset") {
                const QXmlStreamAttributes attributes = reader.attributes();
                if (attributes.hasAttribute(QStringLiteral("name")))
                    names << attributes.value(QStringLiteral("name")).toString();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == inside_machine_at)
                inside_machine_at = -1;
            --depth;
        }
    }
    // Reading goes on to the end of the document, so an error after the chosen machine also
    // discards the names already collected.
    if (reader.hasError())
        return std::nullopt;
    return names;
}

QStringList uni_bios_sets(const QStringList &bios_sets)
{
    QStringList uni;
    for (const QString &name : bios_sets)
        if (name.contains(QLatin1String("uni"), Qt::CaseInsensitive))
            uni << name;
    return uni;
}

QString choose_uni_bios(QStringList uni_sets)
{
    if (uni_sets.isEmpty())
        return {};
    // For "unibios40o", "unibios33", "unibios40" the sorted order ends in "unibios40o", which is
    // skipped, and "unibios40" is returned.
    std::sort(uni_sets.begin(), uni_sets.end());
    for (auto it = uni_sets.crbegin(); it != uni_sets.crend(); ++it)
        if (!it->toLower().endsWith(QLatin1Char('o')))
            return *it;
    return uni_sets.last();
}

} // namespace vexa
