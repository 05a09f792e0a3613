// String lists.
#pragma once

#include <QString>
#include <QStringList>

// Wraps a QStringList with int positions, where reading or writing a place outside the list does
// nothing harmful: Get gives an empty text and Put is ignored.
class TStringList {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    void Clear() { items_.clear(); }
    int Add(const QString& s)
    {
        items_.append(s);
        return Count() - 1;
    }
    // Here and in Delete the index goes to Qt unchecked, so the caller must keep it in range.
    void Insert(int index, const QString& s) { items_.insert(index, s); }
    void Delete(int index) { items_.removeAt(index); }
    int IndexOf(const QString& s) const { return static_cast<int>(items_.indexOf(s)); }
    // Out-of-range reads give an empty text rather than undefined behaviour.
    QString Get(int index) const { return index >= 0 && index < Count() ? items_.at(index) : QString(); }
    void Put(int index, const QString& s)
    {
        if (index >= 0 && index < Count()) items_[index] = s;
    }
    QString operator[](int index) const { return Get(index); }
    const QStringList& Items() const { return items_; }

private:
    QStringList items_;
};
