/*
 * Draws a frame's lists through an SDL renderer in one of two ways: as triangles for
 * SDL_RenderGeometry, or with the program's own rasterizer into a streaming texture that is copied
 * to the output. A frame is BeginFrame, any number of Submit calls, then EndFrame.
 * UsesOwnRasterizer picks the way at each step, and on the rasterizer's way the clear waits until
 * the first list or the end of the frame. Textures are found by id and, without acceleration, keep
 * a CPU copy for the rasterizer to sample.
 */
#include "platform/sdl/SdlRenderBackend.h"

#include <SDL_image.h>

#include <algorithm>

#include "platform/util/Log.h"

namespace deckstar {

namespace {

Uint8 ToByte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Adding 0.5 rounds to the nearest byte, so 0.5 becomes 128. The clamp keeps the cast within
    // range.
    return static_cast<Uint8>(v * 255.0f + 0.5f);
}

SDL_BlendMode ToSdl(BlendMode blend) {
    return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

}  // namespace

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::ForWindow(SDL_Window* window, Options options,
                                                              std::string* error) {
    SDL_Renderer* renderer = nullptr;
    Uint32 vsync = options.VSync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // If the accelerated renderer fails, renderer stays null and the software branch below takes
    // over. VSync is requested only here.
    if (options.PreferAccelerated) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer) {
        if (options.PreferAccelerated)
            Log::Info(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
        // Software all the way: the window's pixels go straight to the display rather than
        // through a GL texture, which on a virtual display would load a GL driver for nothing.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        if (error) *error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, nullptr));
}

std::unique_ptr<SdlRenderBackend> SdlRenderBackend::Offscreen(int width, int height, std::string* error) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        if (error) *error = std::string("no offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    // The renderer draws straight into this surface, so the surface has to live at least as long;
    // the backend takes ownership of both.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = std::string("no software renderer: ") + SDL_GetError();
        // No backend owns the surface yet, so it is freed by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderBackend>(new SdlRenderBackend(renderer, surface));
}

SdlRenderBackend::SdlRenderBackend(SDL_Renderer* r, SDL_Surface* surface) : renderer(r), ownedSurface(surface) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) == 0) {
        rendererName = info.name ? info.name : "";
        // The name is tested as well as the flag. The result decides whether textures keep a CPU
        // copy of their pixels.
        accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0 && rendererName != "software";
    }
}

SdlRenderBackend::~SdlRenderBackend() {
    // Textures belong to their renderer and go first, because destroying the renderer would free
    // them and leave these pointers dangling. The surface goes last, since the renderer draws into
    // it.
    if (frameTexture) SDL_DestroyTexture(frameTexture);
    for (auto& [id, entry] : textures) SDL_DestroyTexture(entry.Texture);
    textures.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (ownedSurface) SDL_FreeSurface(ownedSurface);
}

TextureId SdlRenderBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    // 0 is the id for no texture, and Draw treats it as untextured.
    if (width <= 0 || height <= 0 || !rgba) return 0;
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) {
        Log::Warning(std::string("Texture not created: ") + SDL_GetError());
        return 0;
    }
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    TextureId id = nextTexture++;
    TextureEntry entry{texture, width, height, {}};
    // The rasterizer cannot read an SDL texture, so it gets its own copy of the pixels.
    // UpdateTexture has to refresh both, or the two ways of drawing would show different pictures.
    if (!accelerated) entry.Pixels.Assign(width, height, rgba);
    textures[id] = std::move(entry);
    return id;
}

void SdlRenderBackend::UpdateTexture(TextureId texture, const uint8_t* rgba) {
    auto it = textures.find(texture);
    // The new pixels must have the size given at creation, as width * height * 4 bytes are read.
    // An unknown id is ignored.
    if (it == textures.end() || !rgba) return;
    SDL_UpdateTexture(it->second.Texture, nullptr, rgba, it->second.Width * 4);
    if (!accelerated) it->second.Pixels.Assign(it->second.Width, it->second.Height, rgba);
}

void SdlRenderBackend::DestroyTexture(TextureId texture) {
    auto it = textures.find(texture);
    // Unknown ids are ignored, so destroying a texture twice does nothing the second time.
    if (it == textures.end()) return;
    SDL_DestroyTexture(it->second.Texture);
    textures.erase(it);
}

void SdlRenderBackend::BeginFrame(Color clear) {
    drawCalls = 0;
    // Kept because the rasterizer's way clears later, in Rasterize or ClearIfNothingDrawn.
    clearColor = clear;
    frameDrawn = frameRasterized = false;
    // The own rasterizer clears its own pixels, which then cover the whole output.
    if (UsesOwnRasterizer()) return;
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a));
    SDL_RenderClear(renderer);
}

void SdlRenderBackend::Submit(const DrawList& list) {
    if (list.Empty()) return;
    if (UsesOwnRasterizer()) {
        Rasterize(list);
        return;
    }
    const std::vector<Vertex>& source = list.Vertices();
    // The scratch vectors are members, so their memory is reused from frame to frame. The vertices
    // are converted before anything else because Opaque reads the byte colours from here.
    vertexScratch.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) {
        const Vertex& v = source[i];
        SDL_Vertex& out = vertexScratch[i];
        out.position = SDL_FPoint{v.x, v.y};
        out.color = SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        out.tex_coord = SDL_FPoint{v.u, v.v};
    }
    // Without batching each command of the list becomes one SDL call, with no merging.
    if (!batching) {
        Draw(list, list.Commands());
        return;
    }
    // The list's batches, split where opacity changes, so opaque shapes keep the direct path.
    runScratch.clear();
    bool lastOpaque = false;
    for (const DrawBatch& command : list.Commands()) {
        bool opaque = Opaque(command);
        if (!runScratch.empty()) {
            DrawBatch& last = runScratch.back();
            // A command joins the previous run only if it needs the same state and its indices
            // follow on directly. Two matching commands of 6 indices starting at 0 and 6 become
            // one run of 12, while a translucent shape between two opaque ones starts a new run,
            // which preserves the drawing order.
            if (opaque == lastOpaque && last.Texture == command.Texture && last.Blend == command.Blend &&
                last.Clipped == command.Clipped && last.Clip == command.Clip &&
                last.FirstIndex + last.IndexCount == command.FirstIndex) {
                last.IndexCount += command.IndexCount;
                // Adding the counts is right only because a list's vertices are laid out in
                // command order, like its indices.
                last.VertexCount += command.VertexCount;
                continue;
            }
        }
        runScratch.push_back(command);
        lastOpaque = opaque;
    }
    Draw(list, runScratch);
}

void SdlRenderBackend::Draw(const DrawList& list, const std::vector<DrawBatch>& runs) {
    const std::vector<int>& indices = list.Indices();
    // Same size as the source, so a run's FirstIndex fits both arrays. With FirstVertex 100, index
    // 103 is stored as 3.
    indexScratch.resize(indices.size());
    // Assumes that the renderer has no clip rectangle on entry. The reset at the end of this
    // method restores that for the next list.
    bool clipOn = false;
    ClipRect currentClip;
    for (const DrawBatch& run : runs) {
        // SDL wants indices relative to the vertex pointer it is given.
        for (int i = 0; i < run.IndexCount; ++i)
            indexScratch[run.FirstIndex + i] = indices[run.FirstIndex + i] - run.FirstVertex;
        // The clip is changed only when it differs from the one in force. The rectangle is
        // compared only for clipped runs, as it has no effect on the others.
        if (run.Clipped != clipOn || (run.Clipped && !(run.Clip == currentClip))) {
            if (run.Clipped) {
                SDL_Rect rect{run.Clip.x, run.Clip.y, run.Clip.w, run.Clip.h};
                SDL_RenderSetClipRect(renderer, &rect);
            } else {
                SDL_RenderSetClipRect(renderer, nullptr);
            }
            clipOn = run.Clipped;
            currentClip = run.Clip;
        }
        SDL_Texture* texture = nullptr;
        if (run.Texture != 0) {
            auto it = textures.find(run.Texture);
            // An id that is no longer known leaves texture null, and the run is drawn with its
            // vertex colours alone.
            if (it != textures.end()) texture = it->second.Texture;
        }
        // SDL takes the blend mode from the texture when there is one and from the renderer
        // otherwise. Both settings persist, so they are set for every run.
        if (texture)
            SDL_SetTextureBlendMode(texture, ToSdl(run.Blend));
        else
            SDL_SetRenderDrawBlendMode(renderer, Opaque(run) ? SDL_BLENDMODE_NONE : ToSdl(run.Blend));
        SDL_RenderGeometry(renderer, texture, vertexScratch.data() + run.FirstVertex, run.VertexCount,
                           indexScratch.data() + run.FirstIndex, run.IndexCount);
        ++drawCalls;
    }
    if (clipOn) SDL_RenderSetClipRect(renderer, nullptr);
}

bool SdlRenderBackend::Opaque(const DrawBatch& run) const {
    // Blending an opaque colour over anything gives that colour, and SDL's software renderer
    // blends each triangle through a temporary surface of its own: writing such runs directly is
    // the same picture many times faster.
    if (run.Blend != BlendMode::Alpha || run.Texture != 0) return false;
    // Tests the converted bytes, so an alpha of 0.999 already counts as opaque. This is valid only
    // after Submit has filled vertexScratch from the same list.
    for (int i = run.FirstVertex; i < run.FirstVertex + run.VertexCount; ++i)
        if (vertexScratch[i].color.a != 255) return false;
    return true;
}

bool SdlRenderBackend::EnsureFrameTexture(int w, int h) {
    // The texture is reused while the output size stays the same; a resized window gets a new one.
    if (frameTexture && frameWidth == w && frameHeight == h) return true;
    if (frameTexture) SDL_DestroyTexture(frameTexture);
    // Cleared at once, so that if creation fails below, neither the next call nor the destructor
    // uses the destroyed texture.
    frameTexture = nullptr;
    // The output's own format when it is a 32-bit RGB one, so the copy is a plain copy; the
    // rasterizer writes 0xFFRRGGBB, which both of these read alike.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    Uint32 output = SDL_PIXELFORMAT_UNKNOWN;
    if (ownedSurface)
        output = ownedSurface->format->format;
    else if (SDL_Window* window = SDL_RenderGetWindow(renderer))
        output = SDL_GetWindowPixelFormat(window);
    // SDL's RGB888 is 32 bits wide with an unused top byte. For other outputs ARGB8888 stays and
    // SDL converts during the copy.
    if (output == SDL_PIXELFORMAT_RGB888) format = output;
    frameTexture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!frameTexture) {
        Log::Warning(std::string("No frame texture: ") + SDL_GetError());
        return false;
    }
    // The texture covers the whole output, so it replaces what is there without blending.
    SDL_SetTextureBlendMode(frameTexture, SDL_BLENDMODE_NONE);
    frameWidth = w;
    frameHeight = h;
    return true;
}

void SdlRenderBackend::Rasterize(const DrawList& list) {
    int w = 0, h = 0;
    // The early returns leave frameDrawn false, so EndFrame still clears the output when no list
    // could be drawn.
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (!EnsureFrameTexture(w, h)) return;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frameTexture, nullptr, &pixels, &pitch) != 0) return;
    // The pitch is SDL's row length in bytes, which may be more than w * 4.
    rasterizer.SetTarget(static_cast<uint32_t*>(pixels), w, h, pitch);
    // A second list in the same frame draws over the first. (frameDrawn alone would also be set
    // by a plain clear, which leaves the texture stale: track the texture's own state.)
    if (!frameRasterized) rasterizer.Clear(clearColor);
    rasterizer.Draw(list, [this](TextureId id) -> const RasterTexture* {
        auto it = textures.find(id);
        // The pointer leads into the textures map, so no texture may be added or destroyed while
        // the rasterizer draws. An unknown id gives null.
        return it == textures.end() ? nullptr : &it->second.Pixels;
    });
    // The pixel pointer is valid only while the texture is locked, so the rasterizer lets go of it
    // first.
    rasterizer.SetTarget(nullptr, 0, 0, 0);
    SDL_UnlockTexture(frameTexture);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderCopy(renderer, frameTexture, nullptr, nullptr);
    frameDrawn = frameRasterized = true;
    // On this path the count goes up once per list, however many commands the list holds.
    ++drawCalls;
}

void SdlRenderBackend::ClearIfNothingDrawn() {
    // On the SDL path BeginFrame has cleared already, so there is nothing left to do.
    if (!UsesOwnRasterizer() || frameDrawn) return;
    // Nothing was submitted this frame: the clear colour alone.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, ToByte(clearColor.r), ToByte(clearColor.g), ToByte(clearColor.b), 255);
    SDL_RenderClear(renderer);
    // Stops a second clear when SaveScreenshot is followed by EndFrame. frameRasterized stays
    // false, so a list submitted after this still starts from cleared pixels.
    frameDrawn = true;
}

void SdlRenderBackend::EndFrame() {
    ClearIfNothingDrawn();
    // An offscreen renderer has no window to present to; the flush carries out the queued commands
    // so that the surface holds the finished frame.
    if (ownedSurface)
        SDL_RenderFlush(renderer);
    else
        SDL_RenderPresent(renderer);
}

Vector2 SdlRenderBackend::OutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool SdlRenderBackend::SaveScreenshot(const std::string& pngPath) {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) return false;
    // Makes a frame without any list come out in the clear colour. Call this before EndFrame,
    // since SDL does not promise to keep the back buffer's contents after presenting.
    ClearIfNothingDrawn();
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (ok) {
        // The picture is opaque whatever the blending left in the alpha channel.
        auto* pixels = static_cast<Uint8*>(shot->pixels);
        // Rows are stepped by the surface's pitch, which can exceed w * 4. Alpha is the fourth
        // byte of each pixel in RGBA32.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pixels[y * shot->pitch + x * 4 + 3] = 255;
        ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    }
    if (!ok) Log::Warning("Screenshot not saved to " + pngPath + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

bool SdlRenderBackend::SetBatching(bool on) {
    bool previous = batching;
    batching = on;
    // Returning the old value lets a caller switch the setting for a while and then restore it.
    return previous;
}

bool SdlRenderBackend::SetOwnRasterizer(bool on) {
    bool previous = ownRasterizer;
    // Best changed between frames: BeginFrame skips its clear when the rasterizer is in use, so
    // switching away in mid-frame would draw over an uncleared output.
    ownRasterizer = on;
    return previous;
}

}  // namespace deckstar
