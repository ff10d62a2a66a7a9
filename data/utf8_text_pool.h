#pragma once

#include "data/string_pool.h"
#include "data/text_lookup.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Interns UTF-8 texts straight from the XML reader's byte buffers. The look-up
// is keyed on the bytes, so a text that was seen before costs one hash and no
// conversion; only a new text is turned into a QString, once, in the pool the
// data set keeps. Equal texts therefore share one QString everywhere.
class Utf8TextPool
{
public:
    // The empty text is always the first text of the pool.
    static constexpr StrRef empty_ref = 0;

    Utf8TextPool();

    // Room for about `texts` distinct texts, so a large list does not
    // rebuild its tables while it is read.
    void reserve(std::size_t texts);

    StrRef intern(std::string_view bytes);
    // The game-id form of a name: white space at both ends removed, lower-cased.
    StrRef intern_id(std::string_view bytes);
    // `prefix` + " " + the game-id form of `name` (software ids).
    StrRef intern_joined_id(std::string_view prefix, std::string_view name);

    // Appends the game-id form of `name` to `out`.
    static void append_id_form(std::string &out, std::string_view name);

    const QString &at(StrRef ref) const { return pool_.at(ref); }
    StrRef size() const { return pool_.size(); }
    // The texts so far; the QStrings stay valid (and shared) after take().
    const StringPool &texts() const { return pool_; }

    // Hands the texts over to the data set; the pool is empty afterwards.
    StringPool take();

private:
    bool same_text(StrRef ref, std::string_view text) const;

    StringPool pool_;
    TextLookup lookup_;
    std::string scratch_;
};

} // namespace vexa
