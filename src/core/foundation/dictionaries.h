#pragma once

#include "platform/runtime/exceptions.h"
#include "platform/runtime/object.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <type_traits>
#include <utility>

// A hash dictionary from K to TValue* that can own its entries: when an entry leaves
// by removal, by replacement of its value, by clearing or by destruction of the
// dictionary, an owned value object (and, for object keys, an owned key object) is
// deleted. An entry taken out with ExtractPair is not deleted. Enumeration order is
// unspecified.
template <typename K, typename TValue>
class TqvOwningDictionary {
public:
    TqvOwningDictionary(const TqvOwningDictionary&) = delete;
    TqvOwningDictionary& operator=(const TqvOwningDictionary&) = delete;
    ~TqvOwningDictionary() { Clear(); }

    // Adds a new entry; a present key raises EqvListError and nothing changes (the
    // caller still owns the objects it passed).
    void Add(const K& key, TValue* value) {
        if (fItems.contains(key))
            throw EqvListError(QStringLiteral("Duplicate key in dictionary"));
        fItems.insert(key, value);
    }

    // Adds the entry or replaces the value of a present key; an owned old value is
    // deleted unless it is the new value itself.
    void AddOrSetValue(const K& key, TValue* value) {
        auto it = fItems.find(key);
        if (it == fItems.end()) {
            fItems.insert(key, value);
            return;
        }
        TValue* old = std::exchange(it.value(), value);
        if (old != value)
            ReleaseValue(old);
    }

    // Removes the entry of the key, deleting what the dictionary owns; an absent key
    // does nothing.
    void Remove(const K& key) {
        auto it = fItems.find(key);
        if (it == fItems.end())
            return;
        std::pair<K, TValue*> entry(it.key(), it.value());
        fItems.erase(it);
        Release(entry);
    }

    // Takes the entry out without deleting anything; the caller owns what it gets.
    // An absent key gives the key and a null value.
    std::pair<K, TValue*> ExtractPair(const K& key) {
        auto it = fItems.find(key);
        if (it == fItems.end())
            return {key, nullptr};
        std::pair<K, TValue*> entry(it.key(), it.value());
        fItems.erase(it);
        return entry;
    }

    // Removes every entry, deleting what the dictionary owns.
    void Clear() {
        const QHash<K, TValue*> items = std::exchange(fItems, {});
        for (auto it = items.cbegin(); it != items.cend(); ++it)
            Release({it.key(), it.value()});
    }

    bool ContainsKey(const K& key) const { return fItems.contains(key); }
    int Count() const { return int(fItems.size()); }

    // The value of a present key; an absent key raises EqvListError.
    TValue* GetItem(const K& key) const {
        auto it = fItems.constFind(key);
        if (it == fItems.cend())
            throw EqvListError(QStringLiteral("Key not found in dictionary"));
        return it.value();
    }

    // False when the key is absent (value is then set to null).
    bool TryGetValue(const K& key, TValue*& value) const {
        auto it = fItems.constFind(key);
        value = it == fItems.cend() ? nullptr : it.value();
        return it != fItems.cend();
    }

    // The value of the key, or null when the key is absent.
    TValue* TryGet(const K& key) const { return fItems.value(key, nullptr); }

    // Enumerates (key, value) pairs: for (auto [key, value] : dictionary).
    auto begin() const { return fItems.constKeyValueBegin(); }
    auto end() const { return fItems.constKeyValueEnd(); }

protected:
    TqvOwningDictionary(bool ownKeys, bool ownValues)
        : fOwnKeys(ownKeys)
        , fOwnValues(ownValues) {}

    const QHash<K, TValue*>& Items() const { return fItems; }

private:
    void ReleaseValue(TValue* value) {
        if (fOwnValues)
            delete value;
    }

    void Release(const std::pair<K, TValue*>& entry) {
        if constexpr (std::is_pointer_v<K>) {
            if (fOwnKeys)
                delete entry.first;
        }
        ReleaseValue(entry.second);
    }

    QHash<K, TValue*> fItems;
    bool fOwnKeys;
    bool fOwnValues;
};

// A dictionary from object pointers (compared by identity) to object pointers.
template <typename TKey = TqvObject, typename TValue = TqvObject>
class TqvDictionary : public TqvOwningDictionary<TKey*, TValue> {
public:
    explicit TqvDictionary(bool ownKeys = false, bool ownValues = false)
        : TqvOwningDictionary<TKey*, TValue>(ownKeys, ownValues) {}

    // A new list of every key once, in enumeration order.
    QList<TKey*> KeysList() const { return this->Items().keys(); }
};

// A dictionary from wide strings (compared case-sensitively) to object pointers.
template <typename TValue = TqvObject>
class TqvWideStringDictionary : public TqvOwningDictionary<QString, TValue> {
public:
    explicit TqvWideStringDictionary(bool ownValues = false)
        : TqvOwningDictionary<QString, TValue>(false, ownValues) {}

    // A new array of every key once, in enumeration order.
    QStringList KeysList() const { return this->Items().keys(); }
};
