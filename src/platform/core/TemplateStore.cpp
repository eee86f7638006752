/*
 * Turns a content path into a built template and remembers the outcome by path. Load answers from
 * the two result maps first, then checks the name, reads the file and has ContentLoader build the
 * objects into the holder.
 */
#include "platform/core/TemplateStore.h"

#include "platform/core/ContentLoader.h"
#include "platform/core/ContentPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace deckstar {

TemplateStore::TemplateStore(Engine& engine) : engine_(engine), holder_("", false, engine.Handles()) {}

TemplateStore::~TemplateStore() = default;

const GameObject* TemplateStore::Load(const std::string& path, std::string& error) {
    if (auto it = loaded_.find(path); it != loaded_.end()) return it->second;
    if (auto it = failed_.find(path); it != failed_.end()) {
        error = it->second;
        return nullptr;
    }
    if (!ContentPaths::IsSafeName(path)) {
        error = "template \"" + path + "\" is not a valid content name";
        return nullptr;
    }
    const std::string display = ContentPaths::Display("templates", path);
    // A path is in this set only while its template is being built, so a hit means a nested call:
    // A including B including A stops at the second A.
    if (loading_.count(path)) {
        error = display + ": template includes itself";
        return nullptr;
    }
    ContentLoader::Parsed parsed =
        ContentLoader::ReadFile(ContentPaths::File(engine_.Options().ContentDir, "templates", path), display);
    if (!parsed.Ok()) {
        // Matches the exact wording of the loader's missing-file error, so the two texts must
        // change together.
        error = parsed.Error == display + ": no such file" ? "template \"" + path + "\" not found (" + display + ")"
                                                           : parsed.Error;
        failed_.emplace(path, error);
        return nullptr;
    }
    loading_.insert(path);
    ContentLoader loader(engine_);
    GameObject* root = loader.BuildTemplate(parsed.Document, display, holder_, error);
    loading_.erase(path);
    if (!root) {
        failed_.emplace(path, error);
        return nullptr;
    }
    loaded_.emplace(path, root);
    return root;
}

}  // namespace deckstar
