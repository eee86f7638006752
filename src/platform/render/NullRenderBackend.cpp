/*
 * Keeps copies of textures and counts what is submitted, without drawing. BeginFrame zeroes the
 * counters, each Submit adds to them, and EndFrame leaves them readable until the next frame
 * begins.
 */
#include "platform/render/NullRenderBackend.h"

namespace deckstar {

TextureId NullRenderBackend::CreateTexture(int w, int h, const uint8_t* rgba) {
    if (w <= 0 || h <= 0 || !rgba) return 0;
    TextureRecord record;
    record.Width = w;
    record.Height = h;
    // Four bytes per pixel; the cast makes the whole product size_t, so large sizes do not
    // overflow int.
    record.Pixels.assign(rgba, rgba + static_cast<size_t>(w) * h * 4);
    // Counting starts at 1 because 0 means no texture.
    TextureId id = nextTexture++;
    textures.emplace(id, std::move(record));
    return id;
}

void NullRenderBackend::UpdateTexture(TextureId texture, const uint8_t* rgba) {
    auto it = textures.find(texture);
    if (it == textures.end() || !rgba) return;
    // The size is fixed at creation, so rgba must hold at least that many bytes.
    it->second.Pixels.assign(rgba, rgba + it->second.Pixels.size());
    ++it->second.Updates;
}

void NullRenderBackend::DestroyTexture(TextureId texture) { textures.erase(texture); }

const NullRenderBackend::TextureRecord* NullRenderBackend::FindTexture(TextureId texture) const {
    auto it = textures.find(texture);
    return it == textures.end() ? nullptr : &it->second;
}

void NullRenderBackend::BeginFrame(Color clear) {
    inFrame = true;
    lastClear = clear;
    drawCalls = batches = commands = vertices = indices = submits = 0;
}

void NullRenderBackend::Submit(const DrawList& list) {
    DrawStats stats = list.Stats();
    batches += stats.Batches;
    commands += stats.Commands;
    vertices += stats.Vertices;
    indices += stats.Indices;
    drawCalls += batching ? stats.Batches : stats.Commands;
    ++submits;
}

void NullRenderBackend::EndFrame() {
    // An EndFrame without a BeginFrame is not counted.
    if (!inFrame) return;
    inFrame = false;
    ++frames;
}

bool NullRenderBackend::SaveScreenshot(const std::string&) { return false; }

bool NullRenderBackend::SetBatching(bool on) {
    bool previous = batching;
    batching = on;
    return previous;
}

}  // namespace deckstar
