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
#include <algorithm>
#include <utility>
#include <vector>

namespace vb {

class Collection final : public Object {
public:
    Collection() = default;
    static CollectionRef create() { return std::make_shared<Collection>(); }

    int Count() const { return int(items_.size()); }
    bool isEmpty() const { return items_.empty(); }

    // Appends; an empty key means no key.
    void Add(const Variant& value, const QString& key = QString());
    // The same for a value the caller gives up: it is moved in, not copied.
    void Add(Variant&& value, const QString& key = QString());
    // Add for a key whose KeyHash the caller keeps.
    void AddHashed(const Variant& value, const QString& key, size_t hash);
    void AddHashed(Variant&& value, const QString& key, size_t hash);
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
    // Removes the items at the given positions (1-based, as they stand before
    // the call, each at most once, in any order) in one pass: what Remove of
    // each, one after another, leaves. A position out of range or given twice
    // changes nothing and raises 9 or 5.
    void RemovePositions(const std::vector<int>& p_Posiciones);
    void Clear();
    // Makes room for n items in all, so that adding up to them moves none.
    void Reserve(int n) { items_.reserve(size_t(std::max(n, 0))); }
    // Replaces the items with those of another collection, keys and order
    // alike (the values are copied, a collection held is shared as by Add).
    void CopyFrom(const Collection& other);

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
    auto begin() {
        ++version_;
        return items_.begin();
    }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    struct Entry {
        QString key;
        Variant value;
        Variant& operator*() { return value; }
        size_t hash = 0;  // of the folded key, computed once when added
    };
    const std::vector<Entry>& entries() const { return items_; }

    // Replaces keyed items by new entries at the end: the items at the given
    // positions (1-based, as they stand before the call, each at most once)
    // leave their places, the others keep their order, and the given entries
    // follow in the order given (moved from). Each entry's key must be the
    // key of the item it replaces, in any spelling, with that key's KeyHash:
    // then this leaves what Remove of each and AddHashed of its entry, one
    // after another, leave, without searching for the keys again.
    void ReplaceAtEnd(std::vector<std::pair<int, Entry>>& p_Nuevas);

    // IndexOf for a key whose KeyHash the caller keeps (a key looked up over
    // and over): the hash is not computed again.
    int IndexOfHashed(const QString& key, size_t hash) const;

    // Changes with every addition, removal or emptying, and with every
    // hand-out of an item for writing: a holder of something derived from
    // the items knows whether it still holds.
    quint64 Version() const { return version_; }

    // The hash under which a key is filed: that of its case-folded characters
    // (ASCII letters folded without the Unicode tables).
    static size_t KeyHash(const QString& key) noexcept;
    // Whether two keys are the same key (equal once case-folded). Keys of the
    // same characters are told apart here; others are folded out of line.
    static bool SameKey(const QString& a, const QString& b) noexcept {
        const qsizetype n = a.size();
        if (n == b.size()) {
            const QChar* da = a.constData();
            const QChar* db = b.constData();
            qsizetype k = 0;
            if (da != db)
                while (k < n && da[k] == db[k]) ++k;
            if (k == n) return true;
        }
        return sameKeyFolded(a, b);
    }

private:
    // Small collections are searched along the stored hashes; from
    // kIndexFrom keyed items on, an open-addressing table of positions
    // (slots_, a power of two long, -1 for a free slot) is kept.
    static constexpr int kIndexFrom = 12;
    static bool sameKeyFolded(const QString& a, const QString& b) noexcept;
    int find(const QString& key, size_t hash) const;  // 0-based, -1 when absent
    void rebuildIndex();
    void indexInsert(int index0);
    void indexErase(int index0);
    // The insertion in three steps: the duplicate-key check (nothing changed
    // yet when it raises), the entry itself, the bookkeeping of the table.
    size_t checkNewKey(const QString& key, size_t hash) const;
    template <class V>
    void insertHashed(int index0, V&& value, const QString& key, size_t hash);
    void afterInsert(int index0, bool keyed);
    void checkPosition(int position) const;

    std::vector<Entry> items_;
    std::vector<int> slots_;
    int keyed_ = 0;  // items with a key
    quint64 version_ = 0;
};

}  // namespace vb
