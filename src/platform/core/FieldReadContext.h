#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace deckstar {

class GameObject;

// State of reading one content file's field values: where in the file we are (a JSON
// pointer), the first error, and the references that can only be resolved once every object
// of the file exists.
class FieldReadContext {
public:
    struct PendingRef {
        std::string JsonPath;
        std::string ObjectPath;
        // Stores the reference to the object found at ObjectPath; false with a message if the
        // object does not fit (lacks the component).
        std::function<bool(GameObject&, std::string&)> Assign;
    };

    std::string Path;
    std::string Error;
    std::vector<PendingRef> Refs;
    // Finds or loads a template; nullptr with a message when it cannot.
    std::function<const GameObject*(const std::string& path, std::string& error)> ResolveTemplate;

    // Records the first error (at the current path) and returns false.
    bool Fail(const std::string& message) {
        if (Error.empty()) Error = (Path.empty() ? std::string("/") : Path) + ": " + message;
        return false;
    }
    bool Expected(const std::string& what, const nlohmann::json& got) {
        return Fail("expected " + what + ", got " + std::string(got.type_name()));
    }

    // Appends "/segment" to the path for the lifetime of the guard.
    class Scope {
    public:
        Scope(FieldReadContext& ctx, const std::string& segment) : ctx_(ctx), size_(ctx.Path.size()) {
            ctx.Path += "/" + segment;
        }
        ~Scope() { ctx_.Path.resize(size_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FieldReadContext& ctx_;
        size_t size_;
    };
};

}  // namespace deckstar
