/*
 * Walks a pointer through a block of header bytes: each read checks the room left, stores its
 * result and moves on.
 */
#include "launch/seven_zip_cursor.h"

#include <QtEndian>

namespace vexa::seven_zip {

bool Cursor::byte(quint8 &value)
{
    if (p_ == end_)
        return false;
    value = *p_++;
    return true;
}

bool Cursor::number(quint64 &value)
{
    quint8 first = 0;
    if (!byte(first))
        return false;
    value = 0;
    quint8 mask = 0x80;
    // Bytes 0x81 0x02 give 258: the top bit calls for one more byte, 0x02, and the first byte's
    // low bits, 1, are shifted above it.
    for (int i = 0; i < 8; ++i) {
        if ((first & mask) == 0) {
            value |= quint64(first & (mask - 1)) << (8 * i);
            return true;
        }
        quint8 next = 0;
        if (!byte(next))
            return false;
        value |= quint64(next) << (8 * i);
        mask >>= 1;
    }
    return true;
}

bool Cursor::uint32(quint32 &value)
{
    if (left() < 4)
        return false;
    value = qFromLittleEndian<quint32>(p_);
    p_ += 4;
    return true;
}

bool Cursor::take(quint64 size, Cursor &part)
{
    // Compared before anything moves, so a failed take leaves both cursors as they were.
    if (size > left())
        return false;
    part = Cursor(p_, std::size_t(size));
    p_ += size;
    return true;
}

bool Cursor::skip(quint64 size)
{
    Cursor ignored;
    return take(size, ignored);
}

} // namespace vexa::seven_zip
