#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InterfaceFrame.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"

namespace deckstar::test {

// A fresh engine with one canvas on a window of the reference size (one pixel per unit,
// canvas y up, window y down: canvas point (x, y) is window pixel (x, 960 - y)).
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Screen::SetSize(540, 960);
        Input::Reset();
        InterfaceFrame::Reset();
        EngineOptions options;
        options.FixedDeltaTime = 1.0 / 60.0;
        engine = std::make_unique<Engine>(options);
        GameObject* root = GameObject::Create("Canvas");
        canvas = root->AddComponent<Canvas>();
    }
    void TearDown() override {
        engine.reset();
        InterfaceFrame::Reset();
        Input::Reset();
        Screen::Reset();
        AudioMixer::Reset();
    }

    // An element with its rectangle given by its bottom-left corner in its parent.
    GameObject* Element(const std::string& name, Rect rect, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, &(parent ? parent : canvas->GetGameObject())->GetTransform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetPlacement({{0, 0}, {0, 0}, {0, 0}, {rect.X, rect.Y}, {rect.Width, rect.Height}});
        return go;
    }
    template <class T>
    T* Widget(const std::string& name, Rect rect, GameObject* parent = nullptr) {
        GameObject* go = Element(name, rect, parent);
        go->AddComponent<Image>();
        return go->AddComponent<T>();
    }

    // Window pixel of a canvas point at scale 1.
    static Vector2 Pixel(float x, float y) { return {x, 960.0f - y}; }
    void Tap(Vector2 pixel) {
        Input::InjectPointer(PointerAction::Press, pixel);
        Input::InjectPointer(PointerAction::Release, pixel);
        engine->Step();
    }
    void Press(Vector2 pixel) {
        Input::InjectPointer(PointerAction::Press, pixel);
        engine->Step();
    }
    void Release(Vector2 pixel) {
        Input::InjectPointer(PointerAction::Release, pixel);
        engine->Step();
    }

    std::unique_ptr<Engine> engine;
    Canvas* canvas = nullptr;
    // Outlives TearDown, which releases the interface's textures made on it.
    NullRenderBackend backend;
};

}  // namespace deckstar::test
