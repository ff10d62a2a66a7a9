#pragma once

#include <QtGlobal>

#include <cstddef>

namespace vexa::seven_zip {

// Reads a 7-Zip header's fields in order. Every read checks what is left,
// so a field that runs past its block fails instead of reading outside it.
class Cursor
{
public:
    Cursor() = default;
    Cursor(const uchar *data, std::size_t size) : p_(data), end_(data + size) {}

    quint64 left() const { return quint64(end_ - p_); }
    const uchar *here() const { return p_; }

    bool byte(quint8 &value);
    // 7z's variable-length number: the leading one bits of the first byte
    // count the bytes that follow, little-endian; the first byte's
    // remaining bits are the value's highest ones.
    bool number(quint64 &value);
    bool uint32(quint32 &value);
    // Splits off the next `size` bytes as a cursor of their own.
    bool take(quint64 size, Cursor &part);
    bool skip(quint64 size);

private:
    const uchar *p_ = nullptr;
    const uchar *end_ = nullptr;
};

} // namespace vexa::seven_zip
