#pragma once
// Value objects held in Arrays and Dictionaries and passed as call-back objects:
// engine::String (text with number parsing) and engine::Number (integer, real or boolean).
// Property lists map <string> to String, <integer>/<real>/<true/>/<false/> to Number.
#include "engine/Geometry.h"
#include "engine/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Saturating conversions for numbers that come from files: a value beyond the target's range
// gives the nearest end of it, NaN gives 0 (a plain cast of either is undefined behaviour).
std::int64_t saturatingInt64(double value);
int saturatingInt(std::int64_t value);
int saturatingInt(double value);
float saturatingFloat(double value);  // beyond ±FLT_MAX: ±FLT_MAX; infinities stay infinite

class String : public Ref {
public:
    static String* create(std::string_view text = {});
    static String* createWithFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

    const std::string& getString() const { return text_; }
    const char* c_str() const { return text_.c_str(); }
    std::size_t length() const { return text_.size(); }
    void setString(std::string_view text) { text_ = text; }
    bool isEqual(std::string_view other) const { return text_ == other; }

    // Leading blanks skipped, trailing junk ignored; 0 when there is no number (like atoi/atof).
    // Out-of-range values saturate.
    int intValue() const;
    std::int64_t int64Value() const;
    float floatValue() const;
    double doubleValue() const;
    // "true"/"yes" (any case) or a non-zero number are true; everything else is false.
    bool boolValue() const;
    // "{x, y}" → (x, y); (0, 0) otherwise.
    Vec2 pointValue() const { return pointFromString(text_); }

    explicit String(std::string_view text = {}) : text_(text) {}

private:
    std::string text_;
};

class Number : public Ref {
public:
    enum class Kind { Integer, Real, Boolean };
    static Number* createInt(std::int64_t v);
    static Number* createReal(double v);
    static Number* createBool(bool v);

    Kind kind() const { return kind_; }
    int intValue() const { return saturatingInt(int64Value()); }
    std::int64_t int64Value() const;
    float floatValue() const { return saturatingFloat(doubleValue()); }
    double doubleValue() const;
    bool boolValue() const;
    // Integers in decimal, reals with %.17g, booleans "true"/"false".
    std::string toString() const;

    Number(Kind k, std::int64_t i, double d) : kind_(k), i_(i), d_(d) {}

private:
    Kind kind_;
    std::int64_t i_;
    double d_;
};

// Conversions that accept either a String or a Number (or null → fallback).
int intFromObject(const Ref* object, int fallback = 0);
double doubleFromObject(const Ref* object, double fallback = 0);
bool boolFromObject(const Ref* object, bool fallback = false);
std::string stringFromObject(const Ref* object, std::string_view fallback = {});

}  // namespace engine
