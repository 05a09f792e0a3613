// The first entry of a list, in list order, whose text starts with a given prefix, found without reading
// the whole list: lookups and type-ahead over many items (the grid drop-down, the detail and image pickers).
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class PrefixIndex {
public:
    // Indexes Keys, upper-cased (locale upper case) unless Exact.
    void Build(const QStringList& Keys, bool Exact);
    void Clear();
    bool Built() const { return FBuilt; }
    int Count() const { return static_cast<int>(FOrder.size()); }
    // The smallest list index whose key starts with Prefix (upper-cased unless the index is exact); -1 when
    // none does or Prefix is empty.
    int FirstWithPrefix(const QString& Prefix) const;

private:
    bool FBuilt = false;
    bool FExact = false;
    QStringList FKeys;          // the keys as compared
    std::vector<int> FOrder;    // list indexes sorted by key
    std::vector<int> FMinTree;  // smallest list index over ranges of FOrder (iterative segment tree)
};
