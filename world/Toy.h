#pragma once
// A flying reward icon: grows in, speeds up and homes in on a UI target (the items or gacha
// button), then runs its `reached` list and destroys itself. The spawners (the game manager's
// SpawnItem, the capsule roll) instantiate the template, set the sprite, target and scale, and add
// their follow-ups to `reached`.
// The icon keeps its scale while it flies: the controller's bounce curve is not applied.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"

class Toy : public engine::Behaviour {
  public:
    engine::Ref<engine::SpriteRenderer> sr;
    engine::Ref<engine::GameObject> targetRectTransform; ///< where it flies; set by the spawner
    engine::Event reached;                               ///< runs on arrival; the spawner adds its follow-up
    float scale = 1.f;                                   ///< multiplies the icon's scale
    float speed = 1.f;                                   ///< start speed, set in the template

    template <class V> void Reflect(V& v) {
        v.Field("sr", sr);
        v.Field("targetRectTransform", targetRectTransform);
        v.Field("reached", reached);
        v.Field("timer", timer_);
        v.Field("scale", scale);
        v.Field("speed", speed);
    }

    void Update() override;

  private:
    float timer_ = 0.f;
    bool arrived_ = false;
};
