/*
 * Boxes text and numbers as autoreleased objects and converts between them without undefined
 * casts. The saturating helpers clamp values that do not fit, and the narrowing accessors go
 * through them. The FromObject functions sit on top: they find an object's type at run time, call
 * its matching accessor and use the caller's fallback for other types.
 */
#include "engine/Value.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

String* String::create(std::string_view text) { return autoreleased(new String(text)); }

String* String::createWithFormat(const char* format, ...) {
    va_list args, copy;
    va_start(args, format);
    // Measuring consumes its argument list, so it gets the copy and the writing pass keeps the
    // original.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string s;
    if (n > 0) {
        // The extra byte takes the terminator: for "abc" n is 3, four bytes are written and the
        // string is cut back to 3.
        s.resize(std::size_t(n) + 1);
        std::vsnprintf(s.data(), s.size(), format, args);
        s.resize(std::size_t(n));
    }
    va_end(args);
    return create(s);
}

// Truncates toward zero (-2.7 gives -2) and pins what does not fit, because casting NaN or an
// out-of-range double to an integer is undefined.
std::int64_t saturatingInt64(double value) {
    if (std::isnan(value)) return 0;
    // 2^63 is exact in a double; every double below it converts.
    constexpr double kLimit = 9223372036854775808.0;
    if (value >= kLimit) return std::numeric_limits<std::int64_t>::max();
    if (value < -kLimit) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

int saturatingInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int saturatingInt(double value) { return saturatingInt(saturatingInt64(value)); }

float saturatingFloat(double value) {
    if (std::isnan(value) || std::isinf(value)) return static_cast<float>(value);
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

int String::intValue() const { return saturatingInt(int64Value()); }
// Parsing stops at the first character that cannot belong to an integer: "1e3" gives 1 here but
// 1000 from doubleValue.
std::int64_t String::int64Value() const { return std::strtoll(text_.c_str(), nullptr, 10); }
float String::floatValue() const { return saturatingFloat(doubleValue()); }
double String::doubleValue() const { return std::strtod(text_.c_str(), nullptr); }

// Matches prefixes after leading blanks, ignoring case, so "Yes" and "trueish" are true. Other
// text counts as its leading number: "0.5" is true, while "no" parses as 0 and is false.
bool String::boolValue() const {
    std::size_t a = text_.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return false;
    const char* s = text_.c_str() + a;
    if (strncasecmp(s, "true", 4) == 0 || strncasecmp(s, "yes", 3) == 0) return true;
    return std::strtod(s, nullptr) != 0;
}

Number* Number::createInt(std::int64_t v) { return autoreleased(new Number(Kind::Integer, v, double(v))); }
Number* Number::createReal(double v) { return autoreleased(new Number(Kind::Real, saturatingInt64(v), v)); }
Number* Number::createBool(bool v) { return autoreleased(new Number(Kind::Boolean, v ? 1 : 0, v ? 1 : 0)); }

std::int64_t Number::int64Value() const { return kind_ == Kind::Real ? saturatingInt64(d_) : i_; }
double Number::doubleValue() const { return kind_ == Kind::Real ? d_ : double(i_); }
// A real is tested untruncated: 0.4 is true although int64Value gives 0.
bool Number::boolValue() const { return kind_ == Kind::Real ? d_ != 0 : i_ != 0; }

std::string Number::toString() const {
    char buf[40];
    switch (kind_) {
        case Kind::Integer: std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(i_)); break;
        // Seventeen digits let a double survive the round trip through text, though 0.1 prints as
        // 0.10000000000000001.
        case Kind::Real: std::snprintf(buf, sizeof buf, "%.17g", d_); break;
        case Kind::Boolean: return i_ ? "true" : "false";
    }
    return buf;
}

// Null or another type gives the fallback. Text that does not parse does not: "abc" gives 0.
int intFromObject(const Ref* o, int fallback) {
    if (auto s = dynamic_cast<const String*>(o)) return s->intValue();
    if (auto n = dynamic_cast<const Number*>(o)) return n->intValue();
    return fallback;
}

double doubleFromObject(const Ref* o, double fallback) {
    if (auto s = dynamic_cast<const String*>(o)) return s->doubleValue();
    if (auto n = dynamic_cast<const Number*>(o)) return n->doubleValue();
    return fallback;
}

bool boolFromObject(const Ref* o, bool fallback) {
    if (auto s = dynamic_cast<const String*>(o)) return s->boolValue();
    if (auto n = dynamic_cast<const Number*>(o)) return n->boolValue();
    return fallback;
}

std::string stringFromObject(const Ref* o, std::string_view fallback) {
    if (auto s = dynamic_cast<const String*>(o)) return s->getString();
    if (auto n = dynamic_cast<const Number*>(o)) return n->toString();
    return std::string(fallback);
}

}  // namespace engine
