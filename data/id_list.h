#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>

namespace vexa {

// The ids of one category of the internal index. A list read from the data
// cache holds positions in a table of id texts that every list of the data
// set shares (the data set's ids by row), four bytes an id instead of a text
// each: the index of the software lists holds some 800,000 ids. A list made
// in memory (by a reader, an edit or a test) holds its texts, as a plain
// list does. Either way it reads like a list of texts, in its own order.
class IdList
{
public:
    using Table = QStringList;

    IdList() = default;
    // Lists made in memory read like the list of texts they are made from.
    IdList(const QStringList &ids) : texts_(ids) {}  // NOLINT(google-explicit-constructor)
    IdList(QStringList &&ids) : texts_(std::move(ids)) {}  // NOLINT(google-explicit-constructor)
    IdList(std::initializer_list<QString> ids) : texts_(ids) {}
    // Positions in a shared table; each must be below the table's size.
    IdList(std::shared_ptr<const Table> table, QList<std::uint32_t> positions);

    qsizetype size() const { return table_ ? positions_.size() : texts_.size(); }
    bool isEmpty() const { return size() == 0; }
    const QString &at(qsizetype i) const { return table_ ? table_->at(positions_.at(i)) : texts_.at(i); }
    const QString &operator[](qsizetype i) const { return at(i); }
    bool contains(const QString &id) const;

    // Texts out: a list made in memory hands out its own list; a shared one
    // makes a list whose texts share their characters with the table.
    QStringList toList() const;
    operator QStringList() const { return toList(); }  // NOLINT(google-explicit-constructor)

    // A shared list becomes one that holds its texts first.
    void append(const QString &id);

    // The shared table and the positions in it; no table for a list that
    // holds its texts. A reader of a large list that knows the table (the
    // data set's rows) uses the positions and skips the texts.
    const Table *table() const { return table_.get(); }
    const QList<std::uint32_t> &positions() const { return positions_; }

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = const QString *;
        using reference = const QString &;

        const_iterator() = default;
        const_iterator(const IdList *list, qsizetype i) : list_(list), i_(i) {}
        reference operator*() const { return list_->at(i_); }
        pointer operator->() const { return &list_->at(i_); }
        reference operator[](difference_type n) const { return list_->at(i_ + n); }
        const_iterator &operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++i_; return old; }
        const_iterator &operator--() { --i_; return *this; }
        const_iterator operator--(int) { const_iterator old = *this; --i_; return old; }
        const_iterator &operator+=(difference_type n) { i_ += n; return *this; }
        const_iterator &operator-=(difference_type n) { i_ -= n; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
        friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
        friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b) { return a.i_ - b.i_; }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) { return a.i_ <=> b.i_; }

    private:
        const IdList *list_ = nullptr;
        qsizetype i_ = 0;
    };
    using iterator = const_iterator;
    using value_type = QString;
    using size_type = qsizetype;

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The same ids in the same order, however each list holds them.
    friend bool operator==(const IdList &a, const IdList &b);
    friend bool operator==(const IdList &a, const QStringList &b);

private:
    std::shared_ptr<const Table> table_;
    QList<std::uint32_t> positions_;
    QStringList texts_;
};

} // namespace vexa
