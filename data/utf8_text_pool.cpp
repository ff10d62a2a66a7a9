#include "data/utf8_text_pool.h"

#include <QAnyStringView>
#include <QUtf8StringView>

#include <functional>

namespace vexa {

namespace {

bool is_ascii_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

Utf8TextPool::Utf8TextPool()
{
    slots_.resize(1 << 12);
    mask_ = slots_.size() - 1;
    intern(std::string_view());
}

void Utf8TextPool::reserve(std::size_t texts)
{
    pool_.reserve(texts);
    std::size_t wanted = slots_.size();
    while (wanted < texts * 2)
        wanted *= 2;
    if (wanted == slots_.size())
        return;
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(wanted, Slot());
    mask_ = slots_.size() - 1;
    for (const Slot &slot : old)
        if (slot.ref_plus_one != 0)
            place(slot);
}

bool Utf8TextPool::same_text(StrRef ref, std::string_view text) const
{
    // The pool's texts are compared in place rather than kept a second time
    // as bytes; ASCII, by far the most common, needs no conversion.
    const QString &stored = pool_.at(ref);
    const char16_t *units = reinterpret_cast<const char16_t *>(stored.constData());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80)
            return QAnyStringView::equal(stored, QUtf8StringView(text.data(), static_cast<qsizetype>(n)));
        if (i >= static_cast<std::size_t>(stored.size()) || units[i] != byte)
            return false;
    }
    return static_cast<std::size_t>(stored.size()) == n;
}

std::uint32_t Utf8TextPool::hash_of(std::string_view text)
{
    const std::size_t full = std::hash<std::string_view>{}(text);
    return static_cast<std::uint32_t>(full ^ (full >> 32));
}

void Utf8TextPool::place(Slot slot)
{
    for (std::size_t i = slot.hash & mask_;; i = (i + 1) & mask_) {
        if (slots_[i].ref_plus_one == 0) {
            slots_[i] = slot;
            return;
        }
    }
}

StrRef Utf8TextPool::intern(std::string_view text)
{
    const std::uint32_t hash = hash_of(text);
    for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
        const Slot slot = slots_[i];
        if (slot.ref_plus_one == 0)
            break;
        if (slot.hash == hash && same_text(slot.ref_plus_one - 1, text))
            return slot.ref_plus_one - 1;
    }
    const StrRef ref = pool_.append_unique(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    if ((static_cast<std::size_t>(pool_.size()) + 1) * 2 > slots_.size())
        grow();
    place({ref + 1, hash});
    return ref;
}

void Utf8TextPool::grow()
{
    // The stored hash gives each text its new place without reading it again.
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.size() * 2, Slot());
    mask_ = slots_.size() - 1;
    for (const Slot &slot : old)
        if (slot.ref_plus_one != 0)
            place(slot);
}

void Utf8TextPool::append_id_form(std::string &out, std::string_view name)
{
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            // Beyond ASCII the letter case and white-space rules are Unicode's.
            const QByteArray lowered = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()))
                                           .trimmed()
                                           .toLower()
                                           .toUtf8();
            out.append(lowered.constData(), static_cast<std::size_t>(lowered.size()));
            return;
        }
    }
    std::size_t begin = 0;
    std::size_t end = name.size();
    while (begin < end && is_ascii_space(name[begin]))
        ++begin;
    while (end > begin && is_ascii_space(name[end - 1]))
        --end;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = name[i];
        out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
}

StrRef Utf8TextPool::intern_id(std::string_view bytes)
{
    scratch_.clear();
    append_id_form(scratch_, bytes);
    return intern(scratch_);
}

StrRef Utf8TextPool::intern_joined_id(std::string_view prefix, std::string_view name)
{
    scratch_.assign(prefix);
    scratch_.push_back(' ');
    append_id_form(scratch_, name);
    return intern(scratch_);
}

StringPool Utf8TextPool::take()
{
    StringPool out = std::move(pool_);
    pool_ = StringPool();
    slots_.assign(1 << 12, Slot());
    mask_ = slots_.size() - 1;
    intern(std::string_view());
    return out;
}

} // namespace vexa
