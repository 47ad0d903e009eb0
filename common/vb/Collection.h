#pragma once
// The keyed collection every list, row, object and table is made of: ordered,
// positions from 1, each item optionally under a text key. Keys are unique and
// compared without regard to letter case. Adding under a present key raises
// 457, reading an absent key 5, a position out of range 9.
//
// Collections are handed around by reference (CollectionRef), so a change made
// through one holder shows in every other, as the callers expect.
#include "vb/Variant.h"

#include <QString>
#include <QStringList>
#include <unordered_map>
#include <vector>

namespace vb {

class Collection : public Object {
public:
    Collection() = default;
    static CollectionRef create() { return std::make_shared<Collection>(); }

    int Count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    // Appends; an empty key means no key.
    void Add(const Variant& value, const QString& key = QString());
    // Inserts before / after the item at a position (1-based).
    void AddBefore(const Variant& value, const QString& key, int before);
    void AddAfter(const Variant& value, const QString& key, int after);

    Variant& Item(int position);
    const Variant& Item(int position) const;
    Variant& Item(const QString& key);
    const Variant& Item(const QString& key) const;
    Variant& operator()(int position) { return Item(position); }
    Variant& operator()(const QString& key) { return Item(key); }

    void Remove(int position);
    void Remove(const QString& key);
    void Clear();

    // Probes that raise nothing.
    bool Contains(const QString& key) const;
    int IndexOf(const QString& key) const;  // 0 when absent
    // The key of the item at a position ("" when it has none).
    QString KeyAt(int position) const;
    QStringList Keys() const;

    // Convenience readers for collections of texts and of collections.
    QString Text(int position) const { return Item(position).toStr(); }
    QString Text(const QString& key) const { return Item(key).toStr(); }
    CollectionRef Sub(int position) const { return Item(position).asCollection(); }
    CollectionRef Sub(const QString& key) const { return Item(key).asCollection(); }

    // Iteration in order over the values.
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    struct Entry {
        QString key;
        Variant value;
        Variant& operator*() { return value; }
    };
    const std::vector<Entry>& entries() const { return items_; }

private:
    // Keys hash and compare by their case-folded characters, without building
    // a folded copy on every look-up.
    struct FoldedHash {
        size_t operator()(const QString& k) const noexcept;
    };
    struct FoldedEqual {
        bool operator()(const QString& a, const QString& b) const noexcept {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
    };
    void insertAt(int index0, const Variant& value, const QString& key);
    void shiftFrom(int index0, int delta);
    void checkPosition(int position) const;

    std::vector<Entry> items_;
    std::unordered_map<QString, int, FoldedHash, FoldedEqual> index_;  // key -> 0-based index
};

}  // namespace vb
