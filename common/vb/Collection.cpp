#include "vb/Collection.h"

#include "vb/Error.h"

namespace vb {

void Collection::checkPosition(int position) const {
    if (position < 1 || position > Count()) throw Error(errSubscript);
}

void Collection::insertAt(int index0, const Variant& value, const QString& key) {
    if (!key.isEmpty()) {
        QString f = fold(key);
        if (index_.contains(f)) throw Error(errDuplicateKey);
    }
    items_.insert(items_.begin() + index0, Entry{key, value});
    if (index0 == Count() - 1) {
        if (!key.isEmpty()) index_.insert(fold(key), index0);
    } else {
        reindex();
    }
}

void Collection::reindex() {
    index_.clear();
    for (int i = 0; i < Count(); ++i)
        if (!items_[i].key.isEmpty()) index_.insert(fold(items_[i].key), i);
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
    auto it = index_.constFind(fold(key));
    if (key.isEmpty() || it == index_.constEnd()) throw Error(errInvalidCall);
    return items_[*it].value;
}

const Variant& Collection::Item(const QString& key) const {
    auto it = index_.constFind(fold(key));
    if (key.isEmpty() || it == index_.constEnd()) throw Error(errInvalidCall);
    return items_[*it].value;
}

void Collection::Remove(int position) {
    checkPosition(position);
    items_.erase(items_.begin() + (position - 1));
    reindex();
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
    auto it = index_.constFind(fold(key));
    return it == index_.constEnd() ? 0 : *it + 1;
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
