#include "data/text_copies.h"

namespace vexa {

namespace {

// Far above any list's texts, far below what the count can hold with the
// uses the buffer already has.
constexpr std::size_t most_planned = std::size_t(1) << 26;

} // namespace

TextCopies::TextCopies(const QString &sample, std::size_t planned) : keep_(sample)
{
    header_ = keep_.data_ptr().d_ptr();
    if (!header_ || planned == 0 || planned > most_planned)
        return;
    left_ = planned;
    header_->ref_.fetchAndAddRelaxed(static_cast<int>(left_));
}

TextCopies::~TextCopies()
{
    // keep_ still holds the buffer, so this never ends the last use.
    if (left_ > 0)
        header_->ref_.fetchAndSubRelease(static_cast<int>(left_));
}

QString TextCopies::operator()(const QString &text)
{
    QString::DataPointer &from = const_cast<QString &>(text).data_ptr();
    if (left_ == 0 || from.d_ptr() != header_)
        return text;
    --left_;
    // Takes over one of the uses raised in advance.
    return QString(QString::DataPointer(header_, from.data(), from.size));
}

} // namespace vexa
