/*
 * Turns a JSON picture description into a square RGBA image in two stages. First ReadShape checks
 * each item and gives it a bounding box; one bad shape fails the whole picture before the size or
 * pixel outputs are touched. Then the shapes are painted in list order into a float buffer, where
 * the box limits which pixels are visited and Shape::Contains decides how much of each pixel is
 * covered. Finally the buffer is converted to bytes.
 */
#include "platform/ui/VectorSprite.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/math/Color.h"
#include "platform/ui/RichText.h"

namespace deckstar {

namespace {

using Json = nlohmann::json;

constexpr int MaxSize = 512;
constexpr int Samples = 4;  // per axis

struct Point {
    float x, y;
};

struct Shape {
    enum class Kind { Polygon, Circle, Ring, Line } kind;
    // Polygon corners, line joints, or a single centre for circles and rings. Contains indexes
    // these without checking, so ReadShape has to enforce the minimum counts.
    std::vector<Point> points;
    float radius = 0, inner = 0, width = 0;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    Color color;

    bool Contains(Point p) const {
        switch (kind) {
            case Kind::Circle:
            case Kind::Ring: {
                float dx = p.x - points[0].x, dy = p.y - points[0].y;
                float d2 = dx * dx + dy * dy;
                // Compares squared distances, which needs no root: a ring with radius 40 and inner
                // 30 accepts d2 from 900 to 1600. A circle ignores inner even when it was given.
                return d2 <= radius * radius && (kind == Kind::Circle || d2 >= inner * inner);
            }
            case Kind::Polygon: {
                bool inside = false;
                for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const Point& a = points[i];
                    const Point& b = points[j];
                    // Even-odd rule: each edge crossed to the right of p flips the answer, so
                    // areas a polygon covers twice become holes. The first test skips horizontal
                    // edges, which also keeps the division away from zero.
                    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
                }
                return inside;
            }
            case Kind::Line: {
                // Half the width, squared: width 6 gives 9, the square of 3.
                const float half2 = width * width * 0.25f;
                for (size_t i = 0; i + 1 < points.size(); ++i) {
                    const Point& a = points[i];
                    const Point& b = points[i + 1];
                    float vx = b.x - a.x, vy = b.y - a.y;
                    float len2 = vx * vx + vy * vy;
                    // Nearest position along the segment, held between its ends, which makes line
                    // ends and joints round. A segment of zero length uses its start point and so
                    // paints a disc.
                    float t = len2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / len2, 0.0f, 1.0f) : 0.0f;
                    float dx = p.x - (a.x + t * vx), dy = p.y - (a.y + t * vy);
                    if (dx * dx + dy * dy <= half2) return true;
                }
                return false;
            }
        }
        return false;
    }
};

std::optional<Point> ReadPoint(const Json& value) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
    return Point{value[0].get<float>(), value[1].get<float>()};
}

// Points read before a bad one stay in out, so the caller must discard the list on false.
bool ReadPoints(const Json& value, std::vector<Point>& out) {
    if (!value.is_array()) return false;
    for (const Json& item : value) {
        std::optional<Point> p = ReadPoint(item);
        if (!p) return false;
        out.push_back(*p);
    }
    return true;
}

// A missing or non-numeric value reads as 0. ReadShape rejects that for Width and Radius but
// accepts it for InnerRadius, where the ring becomes a full disc.
float Number(const Json& shape, const char* key) {
    auto it = shape.find(key);
    return it != shape.end() && it->is_number() ? it->get<float>() : 0.0f;
}

std::optional<Shape> ReadShape(const Json& item, std::string& error) {
    if (!item.is_object()) {
        error = "a shape is not an object";
        return std::nullopt;
    }
    Shape shape{};
    auto color = item.find("Color");
    std::optional<Color> parsed = color != item.end() && color->is_string()
                                      ? RichText::ParseColor(color->get<std::string>())
                                      : std::optional<Color>(Color::White());
    // Only a string that ParseColor rejects gets here, as a missing or non-string Color counts as
    // white; that is why color can be dereferenced for the message.
    if (!parsed) {
        error = "bad Color " + color->dump();
        return std::nullopt;
    }
    shape.color = *parsed;
    bool ok = false;
    // An item with several shape keys uses the first found in the order Polygon, Line, Circle,
    // Ring.
    if (auto it = item.find("Polygon"); it != item.end()) {
        shape.kind = Shape::Kind::Polygon;
        ok = ReadPoints(*it, shape.points) && shape.points.size() >= 3;
    } else if (auto line = item.find("Line"); line != item.end()) {
        shape.kind = Shape::Kind::Line;
        shape.width = Number(item, "Width");
        ok = ReadPoints(*line, shape.points) && shape.points.size() >= 2 && shape.width > 0;
    } else {
        auto circle = item.find("Circle");
        auto ring = item.find("Ring");
        const Json* center = circle != item.end() ? &*circle : ring != item.end() ? &*ring : nullptr;
        if (center) {
            shape.kind = circle != item.end() ? Shape::Kind::Circle : Shape::Kind::Ring;
            shape.radius = Number(item, "Radius");
            shape.inner = Number(item, "InnerRadius");
            std::optional<Point> c = ReadPoint(*center);
            if (c) shape.points.push_back(*c);
            ok = c && shape.radius > 0;
        }
    }
    if (!ok) {
        error = "unusable shape " + item.dump();
        return std::nullopt;
    }
    if (shape.kind == Shape::Kind::Circle || shape.kind == Shape::Kind::Ring) {
        const Point& c = shape.points[0];
        shape.minX = c.x - shape.radius, shape.maxX = c.x + shape.radius;
        shape.minY = c.y - shape.radius, shape.maxY = c.y + shape.radius;
    } else {
        // Lines reach half their width beyond their points; for polygons width is still 0, so the
        // box is exact.
        float pad = shape.width * 0.5f;
        shape.minX = shape.maxX = shape.points[0].x;
        shape.minY = shape.maxY = shape.points[0].y;
        for (const Point& p : shape.points) {
            shape.minX = std::min(shape.minX, p.x), shape.maxX = std::max(shape.maxX, p.x);
            shape.minY = std::min(shape.minY, p.y), shape.maxY = std::max(shape.maxY, p.y);
        }
        shape.minX -= pad, shape.maxX += pad, shape.minY -= pad, shape.maxY += pad;
    }
    return shape;
}

}  // namespace

bool VectorSprite::Rasterize(const std::string& text, int& width, int& height, std::vector<uint8_t>& rgba,
                             std::string& error) {
    // With exceptions off, malformed text yields a discarded value, which is not an object either,
    // so the next test catches both cases.
    Json root = Json::parse(text, nullptr, false);
    if (!root.is_object()) {
        error = "not a JSON object";
        return false;
    }
    int size = 128;
    if (auto it = root.find("Size"); it != root.end()) {
        if (!it->is_number_integer() || it->get<int>() < 1 || it->get<int>() > MaxSize) {
            error = "Size must be a whole number from 1 to " + std::to_string(MaxSize);
            return false;
        }
        size = it->get<int>();
    }
    auto list = root.find("Shapes");
    if (list == root.end() || !list->is_array()) {
        error = "no Shapes array";
        return false;
    }
    std::vector<Shape> shapes;
    for (const Json& item : *list) {
        std::optional<Shape> shape = ReadShape(item, error);
        if (!shape) return false;
        shapes.push_back(std::move(*shape));
    }

    width = height = size;
    // Premultiplied colour while painting, straight alpha at the end.
    std::vector<float> acc(static_cast<size_t>(size) * size * 4, 0.0f);
    // Canvas units per pixel: a Size of 200 gives 0.5.
    const float pixel = 100.0f / static_cast<float>(size);
    for (const Shape& shape : shapes) {
        // At Size 100 a circle of radius 10 around the origin visits columns 40 to 60. Rows start
        // from maxY because y points up on the canvas and down in the image. A shape wholly
        // outside ends up with an empty range and is skipped.
        int x0 = std::max(0, static_cast<int>(std::floor((shape.minX + 50.0f) / pixel)));
        int x1 = std::min(size - 1, static_cast<int>(std::ceil((shape.maxX + 50.0f) / pixel)));
        int y0 = std::max(0, static_cast<int>(std::floor((50.0f - shape.maxY) / pixel)));
        int y1 = std::min(size - 1, static_cast<int>(std::ceil((50.0f - shape.minY) / pixel)));
        for (int py = y0; py <= y1; ++py)
            for (int px = x0; px <= x1; ++px) {
                int hits = 0;
                for (int sy = 0; sy < Samples; ++sy)
                    for (int sx = 0; sx < Samples; ++sx) {
                        // Samples sit at the centres of a 4 x 4 grid, at 0.125, 0.375, 0.625 and
                        // 0.875 of the pixel.
                        Point p{-50.0f + (px + (sx + 0.5f) / Samples) * pixel, 50.0f - (py + (sy + 0.5f) / Samples) * pixel};
                        if (shape.Contains(p)) ++hits;
                    }
                if (!hits) continue;
                // Coverage scales the alpha: 8 hits of 16 halve it.
                float a = shape.color.a * static_cast<float>(hits) / (Samples * Samples);
                float* out = &acc[(static_cast<size_t>(py) * size + px) * 4];
                // Paints over what is there: an opaque, fully covering shape has a = 1 and
                // replaces the pixel, while a = 0.5 keeps half of the earlier value.
                out[0] = shape.color.r * a + out[0] * (1 - a);
                out[1] = shape.color.g * a + out[1] * (1 - a);
                out[2] = shape.color.b * a + out[2] * (1 - a);
                out[3] = a + out[3] * (1 - a);
            }
    }
    rgba.assign(acc.size(), 0);
    for (size_t i = 0; i < acc.size(); i += 4) {
        float a = acc[i + 3];
        auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
        // Dividing by alpha restores the straight colour: 0.25 stored at alpha 0.5 becomes 0.5, or
        // byte 128. Untouched pixels have alpha 0 and stay all zero, avoiding a division by zero.
        if (a > 0) {
            rgba[i] = byte(acc[i] / a), rgba[i + 1] = byte(acc[i + 1] / a), rgba[i + 2] = byte(acc[i + 2] / a);
        }
        rgba[i + 3] = byte(a);
    }
    return true;
}

}  // namespace deckstar
