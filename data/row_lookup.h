#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace vexa {

// Finds the row of an id. One flat table of row numbers, eight bytes a slot
// and twice as many slots as rows, rather than a hash of id texts: built
// with one hash per id and no copies of the texts, it is a fraction of the
// cost and memory of a QHash for the 132,534 ids of the software lists. The
// texts stay with the caller, which hands them in as `id_of(row)`.
class RowLookup
{
public:
    static constexpr int npos = -1;

    void clear();
    // The ids of rows 0 to n-1, each once.
    template<typename IdOf>
    void build(int n, IdOf id_of)
    {
        prepare(n);
        for (int row = 0; row < n; ++row)
            place(row, hash_of(id_of(row)));
    }
    template<typename IdOf>
    int find(QStringView id, IdOf id_of) const
    {
        if (slots_.empty())
            return npos;
        const std::uint32_t hash = hash_of(id);
        for (std::size_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot slot = slots_[i];
            if (slot.row_plus_one == 0)
                return npos;
            const int row = static_cast<int>(slot.row_plus_one - 1);
            if (slot.hash == hash && QStringView(id_of(row)) == id)
                return row;
        }
    }

private:
    struct Slot
    {
        std::uint32_t row_plus_one = 0;
        std::uint32_t hash = 0;
    };
    static std::uint32_t hash_of(QStringView id);
    void prepare(int rows);
    void place(int row, std::uint32_t hash);

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace vexa
