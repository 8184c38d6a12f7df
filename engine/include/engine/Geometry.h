#pragma once
// Points, sizes, rectangles and 2D affine transforms.
// Engine space is y-up with the origin at the bottom-left of the window (GL style). Only the
// hosts' raw touch points and texture pixel rectangles count rows from the top.
#include <string>
#include <string_view>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const;
    float distance(Vec2 o) const { return (*this - o).length(); }
};
using Point = Vec2;

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }
    // Inclusive of all four edges.
    bool containsPoint(Vec2 p) const;
    // True when the rectangles overlap or touch.
    bool intersects(const Rect& o) const;
    // The overlap (zero size when they do not overlap).
    Rect intersection(const Rect& o) const;
    Rect unionWith(const Rect& o) const;
    constexpr bool operator==(const Rect&) const = default;
};

// Parses "{x, y}" (spaces optional). Returns (0, 0) for text that is not of that form.
Vec2 pointFromString(std::string_view text);
// Parses "{w, h}".
Size sizeFromString(std::string_view text);
// Parses "{{x, y}, {w, h}}".
Rect rectFromString(std::string_view text);
std::string toString(Vec2 p);  // "{x, y}" with %g numbers
std::string toString(Size s);
std::string toString(const Rect& r);

// x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y);
    static AffineTransform scaling(float sx, float sy);
    // Counter-clockwise by `radians` in y-up space.
    static AffineTransform rotation(float radians);

    Vec2 apply(Vec2 p) const;
    Size applyToSize(Size s) const;         // ignores translation
    Rect applyToRect(const Rect& r) const;  // bounding box of the transformed corners
    // (*this) after `other`: p -> this(other(p)).
    AffineTransform operator*(const AffineTransform& other) const;
    AffineTransform inverted() const;
    bool operator==(const AffineTransform&) const = default;
};

}  // namespace engine
