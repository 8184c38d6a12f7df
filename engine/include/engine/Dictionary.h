#pragma once
// String-keyed map of retained objects that keeps insertion order (so files write back stably).
#include "engine/Array.h"
#include "engine/Ref.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Dictionary : public Ref {
public:
    static Dictionary* create();

    std::size_t count() const { return keys_.size(); }
    // Null when absent.
    Ref* objectForKey(std::string_view key) const;
    template <class T>
    T* objectForKeyAs(std::string_view key) const {
        return dynamic_cast<T*>(objectForKey(key));
    }
    // Replaces any previous value (released) with `object` (retained). Null removes the key.
    void setObject(Ref* object, std::string_view key);
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();
    bool hasKey(std::string_view key) const { return objectForKey(key) != nullptr; }
    const std::vector<std::string>& allKeys() const { return keys_; }

    // Typed reads: a String or a Number is converted; anything else gives the fallback.
    std::string stringForKey(std::string_view key, std::string_view fallback = {}) const;
    int intForKey(std::string_view key, int fallback = 0) const;
    float floatForKey(std::string_view key, float fallback = 0) const;
    double doubleForKey(std::string_view key, double fallback = 0) const;
    bool boolForKey(std::string_view key, bool fallback = false) const;
    Dictionary* dictionaryForKey(std::string_view key) const { return objectForKeyAs<Dictionary>(key); }
    Array* arrayForKey(std::string_view key) const { return objectForKeyAs<Array>(key); }
    // Convenience writers (store a String or a Number).
    void setString(std::string_view value, std::string_view key);
    void setInt(long long value, std::string_view key);
    void setDouble(double value, std::string_view key);
    void setBool(bool value, std::string_view key);

    Dictionary() = default;
    ~Dictionary() override;

private:
    std::vector<std::string> keys_;
    std::unordered_map<std::string, Ref*> values_;
};

}  // namespace engine
