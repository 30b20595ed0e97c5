#pragma once
// Shared set-up of the input, camera, 2D physics and UI tests: the shared game set-up
// (tests/support/GameFixture.h) with a known screen, and small builders for the objects those
// tests place.

#include "platform/Camera.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace io2d_test {

using namespace engine;

class Io2dTest : public gametest::GameFixture {
  protected:
    void SetUp() override { Device::SetScreenSize(1080, 1920); }

    /// One frame of 1/60 s (runs the Input stage and, most frames, one fixed step).
    static void Frame() { Engine::Tick(1.f / 60.f); }

    static GameObject& Place(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetPosition(position);
        return go;
    }

    static Camera& MainCamera(float orthographicSize, Vector3 position = {0.f, 0.f, -10.f}) {
        GameObject& go = Place("Main Camera", position);
        go.tag = "MainCamera";
        Camera* camera = go.AddComponent<Camera>();
        camera->orthographicSize = orthographicSize;
        return *camera;
    }

    /// A root overlay canvas scaled to a reference resolution (match width).
    static GameObject& MakeCanvas(const std::string& name, Vector2 reference = {1080.f, 1920.f}, float match = 0.f) {
        GameObject& go = GameObject::Create(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>();
        auto* scaler = go.AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        return go;
    }

    /// A UI child placed by anchors at the centre of its parent.
    static RectTransform& MakeRect(const std::string& name, GameObject& parent, Vector2 size, Vector2 anchoredPosition = {},
                                   Vector2 pivot = {0.5f, 0.5f}) {
        GameObject& go = GameObject::Create(name, &parent);
        auto* rt = go.AddComponent<RectTransform>();
        rt->sizeDelta = size;
        rt->anchoredPosition = anchoredPosition;
        rt->pivot = pivot;
        return *rt;
    }

    static Image& MakeImage(const std::string& name, GameObject& parent, Vector2 size, Vector2 anchoredPosition = {}) {
        RectTransform& rt = MakeRect(name, parent, size, anchoredPosition);
        return *rt.gameObject().AddComponent<Image>();
    }
};

} // namespace io2d_test
