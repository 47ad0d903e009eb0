/*
 * Keeps the items in order in a vector and, once enough of them have keys, a hash table that maps
 * keys to 0-based positions in it. An insertion checks the key before changing anything, renumbers
 * the filed positions behind the new item, stores the entry and then files it. A removal unfiles
 * the entry while it is still in the vector, because probing reads the hashes stored there.
 * Hashing and comparing fold letter case one character at a time, so no folded copy of a key is
 * built. Changes and writable access by Item or begin() raise a version counter.
 */
#include "vb/Collection.h"

#include "vb/Error.h"

#include <algorithm>
#include <cstring>

namespace vb {

namespace {

// The code point of a key at i, case-folded; i moves past it. ASCII needs no
// table; a surrogate pair folds as one character.
inline char32_t siguientePlegado(const QChar* d, qsizetype n, qsizetype& i) noexcept {
    const char16_t c = d[i++].unicode();
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char32_t(c + 32) : char32_t(c);
    // An unpaired surrogate fails this test and is folded alone by the last line, so i still moves
    // forward and a malformed key can be filed.
    if (QChar::isHighSurrogate(c) && i < n && QChar::isLowSurrogate(d[i].unicode()))
        return QChar::toCaseFolded(QChar::surrogateToUcs4(c, d[i++].unicode()));
    return QChar::toCaseFolded(char32_t(c));
}

}  // namespace

// Must fold exactly as sameKeyFolded does: two spellings of one key with different hashes would
// not find each other, and a duplicate would get in.
size_t Collection::KeyHash(const QString& key) noexcept {
    size_t h = 1469598103934665603ull;
    const QChar* d = key.constData();
    const qsizetype n = key.size();
    for (qsizetype i = 0; i < n;) {
        h ^= siguientePlegado(d, n, i);
        h *= 1099511628211ull;
    }
    // Multiplication carries upwards only, so high bits are mixed back into the low ones, which
    // are what the table's mask keeps.
    return h ^ (h >> 29);
}

bool Collection::sameKeyFolded(const QString& a, const QString& b) noexcept {
    const qsizetype na = a.size(), nb = b.size();
    const QChar* da = a.constData();
    const QChar* db = b.constData();
    // Each key has its own index because a character takes one or two units. Both must run out
    // together: "ab" against "abc" stops with j short of nb.
    qsizetype i = 0, j = 0;
    while (i < na && j < nb)
        if (siguientePlegado(da, na, i) != siguientePlegado(db, nb, j)) return false;
    return i == na && j == nb;
}

void Collection::checkPosition(int position) const {
    if (position < 1 || position > Count()) throw Error(errSubscript);
}

int Collection::find(const QString& key, size_t hash) const {
    if (slots_.empty()) {
        for (size_t i = 0; i < items_.size(); ++i) {
            const Entry& e = items_[i];
            // The stored hash is compared first, which spares most text comparisons. Items without
            // a key carry hash 0, so they are ruled out by their empty key.
            if (e.hash == hash && !e.key.isEmpty() && SameKey(e.key, key)) return int(i);
        }
        return -1;
    }
    // The length is a power of two, so the mask works as a remainder: with 32 slots, hash 65
    // starts at slot 1. The table is at most half full, so the probe meets a free slot and ends.
    const size_t mask = slots_.size() - 1;
    for (size_t p = hash & mask;; p = (p + 1) & mask) {
        const int s = slots_[p];
        if (s < 0) return -1;
        if (items_[size_t(s)].hash == hash && SameKey(items_[size_t(s)].key, key)) return s;
    }
}

// Expects a free slot and a key not yet filed; it checks neither.
void Collection::indexInsert(int index0) {
    const size_t mask = slots_.size() - 1;
    size_t p = items_[size_t(index0)].hash & mask;
    while (slots_[p] >= 0) p = (p + 1) & mask;
    slots_[p] = index0;
}

// Refiles every keyed item; the table is kept at most half full.
void Collection::rebuildIndex() {
    slots_.clear();
    // Below the threshold the table stays empty, which is what tells find to scan the items
    // instead.
    if (keyed_ < kIndexFrom) return;
    // 12 to 16 keys get 32 slots; the 17th needs 34 and so gets 64.
    size_t n = 32;
    while (n < size_t(keyed_) * 2) n *= 2;
    slots_.assign(n, -1);
    for (size_t i = 0; i < items_.size(); ++i)
        if (!items_[i].key.isEmpty()) indexInsert(int(i));
}

// Frees the slot of the item at index0, moving later entries of its probe run
// back so that every key stays reachable from its home slot.
void Collection::indexErase(int index0) {
    // The item must still be in items_ and filed in the table, or the search for its slot would
    // read a wrong hash or not end.
    const size_t mask = slots_.size() - 1;
    size_t i = items_[size_t(index0)].hash & mask;
    while (slots_[i] != index0) i = (i + 1) & mask;
    for (size_t j = i;;) {
        j = (j + 1) & mask;
        if (slots_[j] < 0) break;
        const size_t casa = items_[size_t(slots_[j])].hash & mask;
        // True when the entry's home lies after the gap i and up to j, going round the end; its
        // probe does not cross the gap, so it stays. With i = 5 and j = 7, home 6 stays and home 4
        // moves into 5. With i = 30 and j = 1 in 32 slots, home 31 stays and home 29 moves.
        const bool quedaDetras = i <= j ? (i < casa && casa <= j) : (i < casa || casa <= j);
        if (quedaDetras) continue;
        slots_[i] = slots_[j];
        i = j;
    }
    slots_[i] = -1;
}

size_t Collection::checkNewKey(const QString& key, size_t hash) const {
    if (key.isEmpty()) return 0;
    if (keyed_ > 0 && find(key, hash) >= 0) throw Error(errDuplicateKey);
    return hash;
}

template <class V>
void Collection::insertHashed(int index0, V&& value, const QString& key, size_t hash) {
    hash = checkNewKey(key, hash);
    // Filed positions from index0 on go up by one before the new item is filed; inserting at 2
    // turns 2 into 3 and leaves 1. Free slots hold -1 and are not touched. An append shifts
    // nothing.
    if (!slots_.empty() && index0 < Count())
        for (int& s : slots_)
            if (s >= index0) ++s;
    // The Entry is built before the vector grows, so a value or key that refers to an item of this
    // same collection is copied while it is still valid.
    if (index0 == Count())
        items_.push_back(Entry{key, std::forward<V>(value), hash});
    else
        items_.insert(items_.begin() + index0, Entry{key, std::forward<V>(value), hash});
    afterInsert(index0, !key.isEmpty());
}

void Collection::afterInsert(int index0, bool keyed) {
    ++version_;
    if (!keyed) return;
    ++keyed_;
    // keyed_ already counts the new item. A rebuild files it along with the rest, so indexInsert
    // runs only when there is no rebuild; doing both would file it twice.
    if (slots_.empty() ? keyed_ >= kIndexFrom : size_t(keyed_) * 2 > slots_.size())
        rebuildIndex();
    else if (!slots_.empty())
        indexInsert(index0);
}

void Collection::Add(const Variant& value, const QString& key) {
    insertHashed(Count(), value, key, key.isEmpty() ? 0 : KeyHash(key));
}

void Collection::Add(Variant&& value, const QString& key) {
    insertHashed(Count(), std::move(value), key, key.isEmpty() ? 0 : KeyHash(key));
}

void Collection::AddHashed(const Variant& value, const QString& key, size_t hash) {
    insertHashed(Count(), value, key, hash);
}

void Collection::AddHashed(Variant&& value, const QString& key, size_t hash) {
    insertHashed(Count(), std::move(value), key, hash);
}

void Collection::AddBefore(const Variant& value, const QString& key, int before) {
    checkPosition(before);
    insertHashed(before - 1, value, key, key.isEmpty() ? 0 : KeyHash(key));
}

void Collection::AddAfter(const Variant& value, const QString& key, int after) {
    checkPosition(after);
    insertHashed(after, value, key, key.isEmpty() ? 0 : KeyHash(key));
}

Variant& Collection::Item(int position) {
    checkPosition(position);
    // Counted even if the caller only reads, since the reference allows writing. Later writes
    // through the same reference are not counted, and it can dangle once items are added or
    // removed.
    ++version_;
    return items_[position - 1].value;
}

const Variant& Collection::Item(int position) const {
    checkPosition(position);
    return items_[position - 1].value;
}

Variant& Collection::Item(const QString& key) {
    int i = IndexOf(key);
    if (i == 0) throw Error(errInvalidCall);
    ++version_;
    return items_[size_t(i - 1)].value;
}

const Variant& Collection::Item(const QString& key) const {
    int i = IndexOf(key);
    if (i == 0) throw Error(errInvalidCall);
    return items_[size_t(i - 1)].value;
}

void Collection::Remove(int position) {
    checkPosition(position);
    const int index0 = position - 1;
    const bool conClave = !items_[size_t(index0)].key.isEmpty();
    // Must come before the erase, which destroys the hash needed to find the slot. The table is
    // kept even if fewer than kIndexFrom keys remain.
    if (conClave && !slots_.empty()) indexErase(index0);
    items_.erase(items_.begin() + index0);
    ++version_;
    if (conClave) --keyed_;
    // Positions behind the removed item drop by one: after removing index 2, a filed 3 becomes 2.
    // Removing the last item leaves nothing to renumber.
    if (!slots_.empty() && index0 < Count())
        for (int& s : slots_)
            if (s > index0) --s;
}

void Collection::Remove(const QString& key) {
    int i = IndexOf(key);
    if (i == 0) throw Error(errInvalidCall);
    Remove(i);
}

void Collection::RemovePositions(const std::vector<int>& p_Posiciones) {
    if (p_Posiciones.empty()) return;
    thread_local std::vector<char> sale;
    // The buffer is reused between calls on a thread, so marks left by an earlier call, even one
    // that raised, are wiped here.
    sale.assign(items_.size(), 0);
    for (const int posicion : p_Posiciones) {
        checkPosition(posicion);
        if (sale[size_t(posicion - 1)]) throw Error(errInvalidCall);
        sale[size_t(posicion - 1)] = 1;
    }
    ++version_;
    size_t quedan = 0;
    // Survivors slide forward in one pass: removing 1 and 3 from A B C D moves B to the first
    // place and D to the second. quedan does not pass i, so only entries already moved or dropped
    // are overwritten.
    for (size_t i = 0; i < items_.size(); ++i) {
        if (sale[i]) {
            if (!items_[i].key.isEmpty()) --keyed_;
            continue;
        }
        if (quedan != i) items_[quedan] = std::move(items_[i]);
        ++quedan;
    }
    items_.resize(quedan);
    // Nearly any position may have changed, so the table is filed anew; it is dropped if too few
    // keys remain.
    if (!slots_.empty()) rebuildIndex();
}

void Collection::Clear() {
    ++version_;
    items_.clear();
    // A collection emptied to be filled again keeps its table.
    std::fill(slots_.begin(), slots_.end(), -1);
    // The kept table makes afterInsert file the first new key at once instead of waiting for
    // kIndexFrom keys.
    keyed_ = 0;
}

void Collection::ReplaceAtEnd(std::vector<std::pair<int, Entry>>& p_Nuevas) {
    if (p_Nuevas.empty()) return;
    // The positions are checked before anything changes.
    thread_local std::vector<char> sale;
    sale.assign(items_.size(), 0);
    for (const auto& [posicion, entrada] : p_Nuevas) {
        checkPosition(posicion);
        const Entry& vieja = items_[size_t(posicion - 1)];
        // Matching key and hash here is what allows the duplicate check to be skipped below. The
        // spelling may differ: an entry "AB" can replace "ab", and its spelling is the one kept.
        if (sale[size_t(posicion - 1)] || vieja.key.isEmpty() || entrada.hash != vieja.hash ||
            !SameKey(entrada.key, vieja.key))
            throw Error(errInvalidCall);
        sale[size_t(posicion - 1)] = 1;
    }
    ++version_;
    size_t quedan = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (sale[i]) continue;
        if (quedan != i) items_[quedan] = std::move(items_[i]);
        ++quedan;
    }
    items_.resize(quedan);
    for (auto& [posicion, entrada] : p_Nuevas) items_.push_back(std::move(entrada));
    // As many keyed items as before: the table is only filed again.
    if (!slots_.empty()) rebuildIndex();
}

void Collection::CopyFrom(const Collection& other) {
    // The other collection's version is not copied: it could equal a number that a holder has
    // already seen here, and the change would go unnoticed.
    ++version_;
    if (&other == this) return;
    items_ = other.items_;
    slots_ = other.slots_;
    keyed_ = other.keyed_;
}

bool Collection::Contains(const QString& key) const { return IndexOf(key) != 0; }

int Collection::IndexOf(const QString& key) const {
    if (key.isEmpty() || keyed_ == 0) return 0;
    // find gives -1 for an absent key, so adding one yields both the 1-based position and the 0
    // that means absent.
    return find(key, KeyHash(key)) + 1;
}

int Collection::IndexOfHashed(const QString& key, size_t hash) const {
    if (key.isEmpty() || keyed_ == 0) return 0;
    return find(key, hash) + 1;
}

QString Collection::KeyAt(int position) const {
    checkPosition(position);
    return items_[position - 1].key;
}

QStringList Collection::Keys() const {
    QStringList out;
    out.reserve(Count());
    for (const auto& e : items_) out << e.key;
    return out;
}

}  // namespace vb
