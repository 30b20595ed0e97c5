#pragma once
// Set-up of the widget tests: a 1080 x 1920 screen with an overlay canvas at scale 1, frames of
// 1/60 s, and builders for the rectangles the widgets sit on.

#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>

namespace widget_test {

class WidgetFixture : public gametest::GameFixture {
  protected:
    void SetUp() override {
        engine::Device::SetScreenSize(1080, 1920);
        canvas_ = &engine::GameObject::Create("Canvas");
        canvas_->AddComponent<engine::RectTransform>();
        canvas_->AddComponent<engine::Canvas>();
    }

    static void Frame() { engine::Engine::Tick(1.f / 60.f); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }

    /// A child of `parent` (the canvas when null), centred on it unless anchors and pivot say otherwise.
    engine::RectTransform& MakeRect(const std::string& name, engine::Vector2 size, engine::GameObject* parent = nullptr,
                                    engine::Vector2 pivot = {0.5f, 0.5f}) {
        engine::GameObject& go = engine::GameObject::Create(name, parent ? parent : canvas_);
        auto* rt = go.AddComponent<engine::RectTransform>();
        rt->sizeDelta = size;
        rt->pivot = pivot;
        return *rt;
    }

    engine::GameObject* canvas_ = nullptr;
};

} // namespace widget_test
