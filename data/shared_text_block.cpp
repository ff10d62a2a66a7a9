#include "data/shared_text_block.h"

#include "core/large_pages.h"

#include <QStringDecoder>

#include <limits>

namespace vexa {

void SharedTextBlock::append(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    // A lone surrogate cannot be written in UTF-8; what is written is what
    // reads back, so its length is counted on the decoded form.
    const qsizetype units = text.isValidUtf16() ? text.size() : QString::fromUtf8(bytes).size();
    utf8_.append(bytes);
    utf8_.append('\0');
    lengths_.push_back(static_cast<std::uint32_t>(units));
    units_ += static_cast<std::uint64_t>(units) + 1;
}

std::optional<std::vector<QString>> SharedTextBlock::texts(QByteArrayView utf8, const std::uint32_t *lengths,
                                                           std::size_t count)
{
    // Every unit comes from at least one byte and every text ends in a zero
    // byte, so lengths past the bytes given are damage, not a reason to
    // allocate.
    std::uint64_t units = 0;
    for (std::size_t i = 0; i < count; ++i)
        units += static_cast<std::uint64_t>(lengths[i]) + 1;
    if (units > static_cast<std::uint64_t>(utf8.size()))
        return std::nullopt;
    // Each text is a use of the one buffer, and the count of uses is an int.
    if (count > static_cast<std::size_t>(std::numeric_limits<int>::max() / 2))
        return std::nullopt;

    // The decoder writes as many units as the bytes decode to, whatever the
    // lengths say, and no byte decodes to more than one unit: room for one
    // unit a byte keeps damaged lengths from writing past the buffer.
    using Data = QTypedArrayData<char16_t>;
    auto [header, buffer] = Data::allocate(utf8.size() + 1);
    if (!header)
        return std::nullopt;
    // Holds the buffer until the texts hold it; frees it on every early return.
    QString owner(QString::DataPointer(header, buffer, 0));
    large_pages::prefer_for(buffer, static_cast<std::size_t>(utf8.size() + 1) * sizeof(char16_t));

    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const qsizetype written = decoder.appendToBuffer(reinterpret_cast<QChar *>(buffer), utf8) - reinterpret_cast<QChar *>(buffer);
    if (decoder.hasError() || written != static_cast<qsizetype>(units))
        return std::nullopt;
    buffer[units] = u'\0';

    char16_t *text = buffer;
    for (std::size_t i = 0; i < count; ++i) {
        text += lengths[i];
        if (*text++ != u'\0')
            return std::nullopt;
    }
    // The texts' uses of the buffer are counted with one add, not one
    // locked add each.
    if (count > 0)
        header->ref_.fetchAndAddRelaxed(static_cast<int>(count));
    std::vector<QString> out;
    large_pages::reserve(out, count);
    text = buffer;
    for (std::size_t i = 0; i < count; ++i) {
        const qsizetype length = lengths[i];
        out.emplace_back(QString::DataPointer(header, text, length));
        text += length + 1;
    }
    return out;
}

} // namespace vexa
