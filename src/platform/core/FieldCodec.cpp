/*
 * Turns JSON values into floats, rotations, colours and template references for the field codecs.
 * Each reader returns false on failure and leaves the message in FieldReadContext, which keeps the
 * first one with its JSON path. The rotation and colour readers collect their numbers in a local
 * array and assign the result last, so a failed read leaves the field as it was. References to
 * scene objects are only queued here, by DeferRef, to be assigned later.
 */
#include "platform/core/FieldInfo.h"

#include "platform/core/GameObject.h"

namespace deckstar::fieldcodec {

// Takes an array of exactly n numbers, or an object with some or all of the keys. Absent members
// keep what the caller put in out, so callers fill it with defaults first. A failure can leave out
// partly written.
bool ReadFloats(const nlohmann::json& j, float* out, int n, const char* const* keys, FieldReadContext& ctx,
                const char* expected) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return ctx.Fail(std::string("expected ") + expected);
        for (int i = 0; i < n; ++i) {
            if (!j[i].is_number()) {
                // The guard must still be alive when Expected runs, so that the error path ends in
                // the index, such as "/1" for the second number.
                FieldReadContext::Scope scope(ctx, std::to_string(i));
                return ctx.Expected("number", j[i]);
            }
            out[i] = j[i].get<float>();
        }
        return true;
    }
    if (j.is_object()) {
        for (auto& [key, value] : j.items()) {
            int index = -1;
            for (int i = 0; i < n; ++i)
                if (key == keys[i]) index = i;
            FieldReadContext::Scope scope(ctx, key);
            // A misspelt key is an error, not silently left at its default.
            if (index < 0) return ctx.Fail("unknown member");
            if (!value.is_number()) return ctx.Expected("number", value);
            out[index] = value.get<float>();
        }
        return true;
    }
    return ctx.Expected(expected, j);
}

bool ReadQuaternion(const nlohmann::json& j, Quaternion& out, FieldReadContext& ctx) {
    // Three numbers are Euler angles; an array of any other length falls through to the error at
    // the end.
    if (j.is_array() && j.size() == 3) {
        static const char* const keys[] = {"x", "y", "z"};
        float e[3] = {0, 0, 0};
        if (!ReadFloats(j, e, 3, keys, ctx, "Euler angles [x, y, z]")) return false;
        out = Quaternion::Euler(e[0], e[1], e[2]);
        return true;
    }
    if (j.is_object()) {
        static const char* const keys[] = {"x", "y", "z", "w"};
        // Starts from the identity, so {"y": 1} is read as (0, 1, 0, 1) and then normalized.
        float q[4] = {0, 0, 0, 1};
        if (!ReadFloats(j, q, 4, keys, ctx, "{x, y, z, w}")) return false;
        out = Quaternion(q[0], q[1], q[2], q[3]).Normalized();
        return true;
    }
    return ctx.Expected("Euler angles [x, y, z] or {x, y, z, w}", j);
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ReadColor(const nlohmann::json& j, Color& out, FieldReadContext& ctx) {
    if (j.is_array()) {
        if (j.size() != 3 && j.size() != 4) return ctx.Fail("expected [r, g, b, a]");
        // Alpha starts at 1 and keeps that value when only three channels are given.
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) {
                FieldReadContext::Scope scope(ctx, std::to_string(i));
                return ctx.Expected("number", j[i]);
            }
            c[i] = j[i].get<float>();
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        // Seven characters are "#RRGGBB" and nine add alpha. Both lengths leave an even number of
        // digits after the '#', so s[i + 1] below stays inside the string.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float c[4] = {0, 0, 0, 1};
            for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) return ctx.Fail("expected colour \"#RRGGBBAA\", got \"" + s + "\"");
                // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about
                // 0.5.
                c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = Color(c[0], c[1], c[2], c[3]);
            return true;
        }
        return ctx.Fail("expected colour \"#RRGGBBAA\", got \"" + s + "\"");
    }
    return ctx.Expected("colour [r, g, b, a] or \"#RRGGBBAA\"", j);
}

void DeferRef(const std::string& objectPath, FieldReadContext& ctx,
              std::function<bool(GameObject&, std::string&)> assign) {
    // The path is copied because the Scope guards shorten ctx.Path again as reading moves on,
    // while a later failure must still name this field.
    ctx.Refs.push_back({ctx.Path, objectPath, std::move(assign)});
}

bool ReadTemplate(const nlohmann::json& j, TemplateRef& out, FieldReadContext& ctx) {
    if (j.is_null()) {
        out = TemplateRef();
        return true;
    }
    if (!j.is_string()) return ctx.Expected("template path", j);
    std::string path = j.get<std::string>();
    // Calling an empty std::function would throw, so a context without a resolver is reported as a
    // read error.
    if (!ctx.ResolveTemplate) return ctx.Fail("templates cannot be resolved here");
    std::string error;
    const GameObject* found = ctx.ResolveTemplate(path, error);
    if (!found) return ctx.Fail(error);
    out = TemplateRef(path, found);
    return true;
}

std::string ComponentMissing(const GameObject& object, const std::string& typeName) {
    return "object \"" + object.Name() + "\" has no " + typeName + " component";
}

}  // namespace deckstar::fieldcodec
