/*
 * Rectangle, text and affine arithmetic for the engine's geometry types. Rectangles are handled by
 * their min and max edges. The text parsers share one strict number reader and fall back to a
 * default value when it refuses the input. Transforms map x to a*x + c*y + tx and y to b*x + d*y +
 * ty, so in a product the right-hand operand is applied first.
 */
#include "engine/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace engine {

float Vec2::length() const { return std::sqrt(x * x + y * y); }

bool Rect::containsPoint(Vec2 p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

bool Rect::intersects(const Rect& o) const {
    return !(getMaxX() < o.getMinX() || o.getMaxX() < getMinX() || getMaxY() < o.getMinY() ||
             o.getMaxY() < getMinY());
}

Rect Rect::intersection(const Rect& o) const {
    float x0 = std::max(getMinX(), o.getMinX()), y0 = std::max(getMinY(), o.getMinY());
    float x1 = std::min(getMaxX(), o.getMaxX()), y1 = std::min(getMaxY(), o.getMaxY());
    // Touching or separate rectangles give zero size, never a negative one.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// A rectangle of zero size still counts as a point and can stretch the result.
Rect Rect::unionWith(const Rect& o) const {
    float x0 = std::min(getMinX(), o.getMinX()), y0 = std::min(getMinY(), o.getMinY());
    float x1 = std::max(getMaxX(), o.getMaxX()), y1 = std::max(getMaxY(), o.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

namespace {
// The numbers of a "{a, b}" or "{{a, b}, {c, d}}" text, in order; empty when braces do not match.
std::vector<float> numbersIn(std::string_view text, std::size_t expected) {
    std::vector<float> out;
    int depth = 0;
    bool sawBrace = false;
    std::string token;
    // Turns the collected token into a number. A blank token adds nothing and is accepted, which
    // lets the "}, {" between two pairs through; a missing number shows up in the count check at
    // the end.
    auto flush = [&]() -> bool {
        std::size_t a = token.find_first_not_of(" \t\r\n");
        if (a == std::string::npos) {
            token.clear();
            return true;
        }
        std::size_t b = token.find_last_not_of(" \t\r\n");
        std::string t = token.substr(a, b - a + 1);
        token.clear();
        char* end = nullptr;
        float v = std::strtof(t.c_str(), &end);
        // The whole token must be a number: "12px" is refused, not read as 12.
        if (end == t.c_str() || *end != '\0') return false;
        out.push_back(v);
        return true;
    };
    for (char ch : text) {
        if (ch == '{') {
            ++depth;
            sawBrace = true;
            if (!flush()) return {};
        } else if (ch == '}') {
            // Refuses a closing brace that comes before its opening one, as in "}{", although the
            // final depth would be 0.
            if (--depth < 0 || !flush()) return {};
        } else if (ch == ',') {
            if (!flush()) return {};
        } else
            token += ch;
    }
    // Without sawBrace, "1, 2," would pass as two numbers with balanced depth.
    if (!sawBrace || depth != 0 || out.size() != expected) return {};
    std::size_t a = token.find_first_not_of(" \t\r\n");
    if (a != std::string::npos) return {};
    return out;
}

std::string num(float v) {
    char buf[32];
    // Six significant digits: 0.5 stays 0.5, but 1234567 becomes 1.23457e+06, so reading the text
    // back can lose precision.
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
}  // namespace

Vec2 pointFromString(std::string_view text) {
    auto n = numbersIn(text, 2);
    return n.empty() ? Vec2() : Vec2(n[0], n[1]);
}

Size sizeFromString(std::string_view text) {
    auto n = numbersIn(text, 2);
    return n.empty() ? Size() : Size(n[0], n[1]);
}

Rect rectFromString(std::string_view text) {
    auto n = numbersIn(text, 4);
    return n.empty() ? Rect() : Rect(n[0], n[1], n[2], n[3]);
}

std::string toString(Vec2 p) { return "{" + num(p.x) + ", " + num(p.y) + "}"; }
std::string toString(Size s) { return "{" + num(s.width) + ", " + num(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

AffineTransform AffineTransform::translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
AffineTransform AffineTransform::scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
AffineTransform AffineTransform::rotation(float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c, s, -s, c, 0, 0};
}

Vec2 AffineTransform::apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// Leaves out the translation; a rotation or mirroring can make the sides negative.
Size AffineTransform::applyToSize(Size s) const {
    return {a * s.width + c * s.height, b * s.width + d * s.height};
}

// Maps all four corners, since a rotation can make any of them the outermost, and returns the
// upright box around them. A 2 x 1 rectangle at the origin, turned by a quarter, gives a 1 x 2 box
// at (-1, 0).
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// translation(10, 0) * scaling(2, 2) takes (1, 0) to (12, 0); the other order gives (22, 0).
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // A flattened transform, such as a scale of 0, has no inverse; identity avoids the division by
    // zero.
    if (det == 0) return identity();
    float id = 1 / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

}  // namespace engine
