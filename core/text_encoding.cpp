#include "core/text_encoding.h"

#include <QStringDecoder>

namespace vexa {

namespace {

// Names with a byte-order-mark suffix mean plain UTF-8 to the decoder; the
// "ANSI" names mean the system code page.
QByteArray decoder_name(const QString &name)
{
    QString n = name.trimmed().toLower();
    n.replace(QLatin1Char('_'), QLatin1Char('-'));
    if (n == QLatin1String("utf-8-sig") || n == QLatin1String("utf-8-bom") || n == QLatin1String("utf8-sig")
        || n == QLatin1String("u8"))
        return "UTF-8";
    if (n == QLatin1String("mbcs") || n == QLatin1String("ansi") || n == QLatin1String("locale"))
        return "System";
    return n.toLatin1();
}

} // namespace

bool encoding_known(const QString &name)
{
    if (name.trimmed().isEmpty())
        return false;
    const QByteArray n = decoder_name(name);
    if (n == "System")
        return true;
    return QStringDecoder(n.constData()).isValid();
}

namespace {

// Stateless: the bytes are always the whole text, so a sequence cut off at
// the end is an error (a stateful decoder would silently keep it for a next
// call that never comes).
QStringDecoder make_decoder(const QString &name)
{
    const QByteArray n = decoder_name(name);
    constexpr auto flags = QStringConverter::Flag::Stateless;
    return n == "System" ? QStringDecoder(QStringConverter::System, flags) : QStringDecoder(n.constData(), flags);
}

} // namespace

QString decode_replacing(const QByteArray &bytes, const QString &name)
{
    QStringDecoder decoder = make_decoder(name);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

std::optional<QString> decode_strict(const QByteArray &bytes, const QString &name)
{
    QStringDecoder decoder = make_decoder(name);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

} // namespace vexa
