/*
 * Turns UTF-8 byte views into small refs, one per distinct text, by pairing a hash look-up that
 * holds refs with a pool that holds the QStrings. All the interning methods end in intern(), which
 * hashes the bytes, compares candidates against the pool and appends only on a miss. The look-up
 * and the pool must change together, since a ref means nothing without its pool. The id methods
 * build their text in one shared scratch buffer first, so an object serves one thread at a time.
 */
#include "data/utf8_text_pool.h"

#include <QAnyStringView>
#include <QUtf8StringView>


namespace vexa {

namespace {

bool is_ascii_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

Utf8TextPool::Utf8TextPool()
{
    lookup_.reset(1 << 12);
    // Interned first so that it gets ref 0, which empty_ref promises.
    intern(std::string_view());
}

void Utf8TextPool::reserve(std::size_t texts)
{
    pool_.reserve(texts);
    std::size_t wanted = lookup_.slot_count();
    // Aims for two slots per text by doubling: 10,000 texts want 20,000 slots, so 4096 grows to
    // 32768. The table never shrinks here.
    while (wanted < texts * 2)
        wanted *= 2;
    if (wanted != lookup_.slot_count())
        lookup_.grow_to(wanted);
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
        // The first byte beyond ASCII hands the whole text to Qt, because bytes and UTF-16 units
        // no longer line up one to one.
        if (byte >= 0x80)
            return QAnyStringView::equal(stored, QUtf8StringView(text.data(), static_cast<qsizetype>(n)));
        if (i >= static_cast<std::size_t>(stored.size()) || units[i] != byte)
            return false;
    }
    // The loop proves only a shared prefix; without the length test "ab" would match a stored
    // "abc".
    return static_cast<std::size_t>(stored.size()) == n;
}

StrRef Utf8TextPool::intern(std::string_view text)
{
    const std::uint32_t hash = TextLookup::hash_of(text);
    if (const StrRef found = lookup_.find(hash, [&](StrRef ref) { return same_text(ref, text); });
        found != TextLookup::none)
        return found;
    const StrRef ref = pool_.append_unique(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // Keeps the table at most half full: with 4096 slots, the 2048th text doubles it. Growing
    // comes before place(), so the new ref goes into the enlarged table.
    if ((static_cast<std::size_t>(pool_.size()) + 1) * 2 > lookup_.slot_count())
        lookup_.grow_to(lookup_.slot_count() * 2);
    lookup_.place(ref, hash);
    return ref;
}

void Utf8TextPool::append_id_form(std::string &out, std::string_view name)
{
    for (const char c : name) {
        // This loop only scans, so nothing has been appended yet when the whole name takes the
        // Unicode path.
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
    // The prefix is kept as given and only the name is normalised: "nes" and " Foo " give "nes
    // foo".
    scratch_.push_back(' ');
    append_id_form(scratch_, name);
    return intern(scratch_);
}

StringPool Utf8TextPool::take()
{
    StringPool out = std::move(pool_);
    // Rebuilds the constructor's state, so the empty text has ref 0 again. Refs handed out earlier
    // belong to the returned pool.
    pool_ = StringPool();
    lookup_.reset(1 << 12);
    intern(std::string_view());
    return out;
}

} // namespace vexa
