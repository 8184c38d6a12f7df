/*
 * Maps string keys to objects, holding one reference to each, and keeps the keys in insertion
 * order beside the map. values_ and keys_ must hold the same keys, so changes go through setObject
 * and the remove methods. The typed setters wrap their value in an object first, and the typed
 * getters convert the stored object or give the fallback.
 */
#include "engine/Dictionary.h"

#include "engine/Array.h"
#include "engine/Value.h"

#include <algorithm>

namespace engine {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

Dictionary::~Dictionary() { removeAllObjects(); }

Ref* Dictionary::objectForKey(std::string_view key) const {
    auto it = values_.find(std::string(key));
    return it == values_.end() ? nullptr : it->second;
}

// A null object removes the key, so the map never holds null and the releases need no check.
void Dictionary::setObject(Ref* object, std::string_view key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    // Taken before the old value is released, so setting the same object again can't destroy it.
    object->retain();
    std::string k(key);
    auto it = values_.find(k);
    if (it != values_.end()) {
        Ref* old = it->second;
        // The slot is updated before the release, whose destructor may look at this dictionary.
        // The key keeps its place in keys_.
        it->second = object;
        old->release();
        return;
    }
    values_.emplace(k, object);
    keys_.push_back(std::move(k));
}

void Dictionary::removeObjectForKey(std::string_view key) {
    std::string k(key);
    auto it = values_.find(k);
    if (it == values_.end()) return;
    Ref* old = it->second;
    values_.erase(it);
    // A linear search, so removal costs more as the dictionary grows.
    keys_.erase(std::find(keys_.begin(), keys_.end(), k));
    old->release();
}

void Dictionary::removeAllObjects() {
    // The map is moved out first, so destructors run by the releases find an empty dictionary.
    auto old = std::move(values_);
    values_.clear();
    keys_.clear();
    for (auto& [k, v] : old) v->release();
}

std::string Dictionary::stringForKey(std::string_view key, std::string_view fallback) const {
    return stringFromObject(objectForKey(key), fallback);
}
int Dictionary::intForKey(std::string_view key, int fallback) const {
    return intFromObject(objectForKey(key), fallback);
}
float Dictionary::floatForKey(std::string_view key, float fallback) const {
    return saturatingFloat(doubleFromObject(objectForKey(key), fallback));
}
double Dictionary::doubleForKey(std::string_view key, double fallback) const {
    return doubleFromObject(objectForKey(key), fallback);
}
bool Dictionary::boolForKey(std::string_view key, bool fallback) const {
    return boolFromObject(objectForKey(key), fallback);
}

void Dictionary::setString(std::string_view value, std::string_view key) {
    setObject(String::create(value), key);
}
void Dictionary::setInt(long long value, std::string_view key) { setObject(Number::createInt(value), key); }
void Dictionary::setDouble(double value, std::string_view key) { setObject(Number::createReal(value), key); }
void Dictionary::setBool(bool value, std::string_view key) { setObject(Number::createBool(value), key); }

}  // namespace engine
