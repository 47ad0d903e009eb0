#include "vb/Collection.h"

#include "vb/Error.h"

namespace vb {

size_t Collection::FoldedHash::operator()(const QString& k) const noexcept {
    size_t h = 1469598103934665603ull;
    for (QChar c : k) {
        h ^= c.toCaseFolded().unicode();
        h *= 1099511628211ull;
    }
    return h;
}

void Collection::checkPosition(int position) const {
    if (position < 1 || position > Count()) throw Error(errSubscript);
}

// Moves the stored positions of the items at index0 and after by delta.
void Collection::shiftFrom(int index0, int delta) {
    for (auto& [key, i] : index_)
        if (i >= index0) i += delta;
}

void Collection::insertAt(int index0, const Variant& value, const QString& key) {
    if (!key.isEmpty() && index_.count(key)) throw Error(errDuplicateKey);
    if (index0 < Count()) shiftFrom(index0, 1);
    items_.insert(items_.begin() + index0, Entry{key, value});
    if (!key.isEmpty()) index_.emplace(key, index0);
}

void Collection::Add(const Variant& value, const QString& key) { insertAt(Count(), value, key); }

void Collection::AddBefore(const Variant& value, const QString& key, int before) {
    checkPosition(before);
    insertAt(before - 1, value, key);
}

void Collection::AddAfter(const Variant& value, const QString& key, int after) {
    checkPosition(after);
    insertAt(after, value, key);
}

Variant& Collection::Item(int position) {
    checkPosition(position);
    return items_[position - 1].value;
}

const Variant& Collection::Item(int position) const {
    checkPosition(position);
    return items_[position - 1].value;
}

Variant& Collection::Item(const QString& key) {
    int i = IndexOf(key);
    if (i == 0) throw Error(errInvalidCall);
    return items_[size_t(i - 1)].value;
}

const Variant& Collection::Item(const QString& key) const {
    int i = IndexOf(key);
    if (i == 0) throw Error(errInvalidCall);
    return items_[size_t(i - 1)].value;
}

void Collection::Remove(int position) {
    checkPosition(position);
    const QString& key = items_[size_t(position - 1)].key;
    if (!key.isEmpty()) index_.erase(key);
    items_.erase(items_.begin() + (position - 1));
    if (position - 1 < Count()) shiftFrom(position - 1, -1);
}

void Collection::Remove(const QString& key) {
    int i = IndexOf(key);
    if (i == 0) throw Error(errInvalidCall);
    Remove(i);
}

void Collection::Clear() {
    items_.clear();
    index_.clear();
}

bool Collection::Contains(const QString& key) const { return IndexOf(key) != 0; }

int Collection::IndexOf(const QString& key) const {
    if (key.isEmpty()) return 0;
    auto it = index_.find(key);
    return it == index_.end() ? 0 : it->second + 1;
}

QString Collection::KeyAt(int position) const {
    checkPosition(position);
    return items_[position - 1].key;
}

QStringList Collection::Keys() const {
    QStringList out;
    for (const auto& e : items_) out << e.key;
    return out;
}

}  // namespace vb
