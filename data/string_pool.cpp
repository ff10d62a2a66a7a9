#include "data/string_pool.h"

namespace vexa {

StrRef StringPool::intern(const QString &text)
{
    if (!lookup_complete_) {
        lookup_.reserve(static_cast<qsizetype>(strings_.size()));
        for (StrRef i = 0; i < strings_.size(); ++i)
            lookup_.insert(strings_[i], i);
        lookup_complete_ = true;
    }
    const auto it = lookup_.constFind(text);
    if (it != lookup_.constEnd())
        return it.value();
    const StrRef ref = size();
    strings_.push_back(text);
    lookup_.insert(text, ref);
    return ref;
}

StrRef StringPool::append_unique(QString text)
{
    const StrRef ref = size();
    strings_.push_back(std::move(text));
    lookup_complete_ = false;
    lookup_.clear();
    return ref;
}

void StringPool::drop_lookup()
{
    lookup_.clear();
    lookup_.squeeze();
    lookup_complete_ = false;
}

void StringPool::reserve(std::size_t n)
{
    strings_.reserve(n);
}

} // namespace vexa
