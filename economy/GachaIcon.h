#pragma once
// The capsule machine's world icon: a pooled UIIcon whose symbol shows the ticket the player can
// use (both kinds, the super ticket, else the capsule ticket), rechosen once a second, with the
// ticket count label beside it. GachaIndicator is its scene marker.

#include "ui/UIIcon.h"
#include "ui/UIIndicator.h"

#include <string>

class ItemNumberDisplay;

class GachaIcon : public UIIcon {
  public:
    static constexpr const char* kIconType = "GachaIcon";

    engine::Ref<ItemNumberDisplay> numDisplay;
    std::string normalTicketSprite;
    std::string superTicketSprite;
    std::string doubleTicketSprite;
    float timerFrame = 0.f;

    template <class V> void Reflect(V& v) {
        UIIcon::Reflect(v);
        v.Field("numDisplay", numDisplay);
        v.Field("normalTicketSprite", normalTicketSprite);
        v.Field("superTicketSprite", superTicketSprite);
        v.Field("doubleTicketSprite", doubleTicketSprite);
        v.Field("timerFrame", timerFrame);
    }

    /// The sprite for the tickets owned now.
    std::string TicketSprite() const;
    /// The marker's event, then the count label's refresh, on each tap.
    void SetEvent(const engine::Event& onClick) override;
    void SetEvent(std::function<void()> onClick) override;

    void Update() override;
};

/// The machine's marker.
class GachaIndicator : public UIIndicatorT<GachaIcon> {
  public:
    engine::Ref<UIWorldItem> worldItem; ///< editor tool input only (GetData)

    template <class V> void Reflect(V& v) {
        UIIndicatorT<GachaIcon>::Reflect(v);
        v.Field("worldItem", worldItem);
    }

    /// Editor tool: the world item's name, position and button event, then forgets it.
    void GetData() override;
};
