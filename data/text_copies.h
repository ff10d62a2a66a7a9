#pragma once

#include <QString>

#include <cstddef>

namespace vexa {

// Copies of texts that view one shared buffer (the data cache's texts), for
// filling sets and maps with many of them. Each copy of a QString adds one
// to its buffer's count of users with a locked add; with hundreds of
// thousands of copies of one buffer, made on two threads at once, those adds
// on the one count were the largest part of filling the id sets. Here the
// count is raised once for all the copies planned and lowered once for the
// ones not made, so each copy is a plain store.
//
// A text of another buffer, or any text past the planned number, is copied
// as usual, so a wrong plan costs speed, never correctness.
class TextCopies
{
public:
    // Room for `planned` copies of texts sharing `sample`'s buffer.
    TextCopies(const QString &sample, std::size_t planned);
    ~TextCopies();
    TextCopies(const TextCopies &) = delete;
    TextCopies &operator=(const TextCopies &) = delete;

    // A copy of `text`, sharing its characters as any copy does.
    QString operator()(const QString &text);

private:
    // Holds one use of the buffer of its own, so giving back the unused
    // ones can never be the last.
    QString keep_;
    QTypedArrayData<char16_t> *header_ = nullptr;
    std::size_t left_ = 0;
};

} // namespace vexa
