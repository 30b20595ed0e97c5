#pragma once
// The seven-day prize track inside the daily-prize popup (GameManager.dailyIndicator). The game
// manager presets it to the save's day when the popup shows; the claim button plays the claim: the
// slider runs towards today's node, the spark lands on it, the day's item is granted and flies to
// the menu, the prize base date moves to now and the seven-day counter advances in the save. The
// rewards are fixed here; what the items are is the catalogue's.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class Image;
class Slider;
class Text;
} // namespace engine

class DailyIndicator : public engine::Behaviour {
  public:
    /// One day of the track. `tick` and `dayTab` are scene parts no operation touches.
    struct Node {
        static constexpr engine::RecordInfo kRecord{"DailyIndicator+Node", engine::RecordKind::Struct};
        engine::Ref<engine::Image> outerCircle;
        engine::Ref<engine::Image> tick;
        engine::Ref<engine::Image> dayTab;
        engine::Ref<engine::Text> dayText;

        template <class V> void Reflect(V& v) {
            v.Field("outerCircle", outerCircle);
            v.Field("tick", tick);
            v.Field("dayTab", dayTab);
            v.Field("dayText", dayText);
        }
    };

    /// What a day grants: `count` of catalogue item `item`.
    struct Prize {
        int item;
        int count;
    };
    static constexpr int kDays = 7;
    static constexpr std::array<Prize, kDays> kPrizes{{{375, 1}, {20, 1}, {215, 1}, {389, 1}, {378, 1}, {160, 1}, {37, 3}}};
    /// The day text of claimed days, and of today's and later days.
    static constexpr engine::Color kClaimedText = engine::Color::gray();
    static constexpr engine::Color kOpenText{0.2f, 0.2f, 0.2f, 1.f};
    /// Where the three flights of day 7 start, from today's outer circle.
    static constexpr std::array<engine::Vector3, 3> kSeventhDayOffsets{{{0.5f, 0.f, 0.f}, {-0.5f, 0.f, 0.f}, {0.f, 0.5f, 0.f}}};
    /// The date format of the "ApplicationQuitPause" preference (the device's local time).
    static constexpr const char* kQuitPauseFormat = "yyyy-MM-dd HH:mm:ss";

    engine::Ref<engine::Slider> dailySlider;   ///< progress along the nodes: n - 1 before today's claim
    engine::Ref<engine::Animator> sparkObject; ///< moved to the claimed node, trigger "Spark"
    engine::Ref<engine::Button> dailyButton;   ///< the claim button
    std::vector<Node> nodes;                   ///< one per day, kDays of them
    engine::Color ownedColor = engine::Color::white();
    engine::Color nextUpColor = engine::Color::white();
    int numDaily = -1;   ///< today's node, 0..6 (day 1 = 0); -1 before the first Preset
    bool played = false; ///< the claim animation runs
    float playTimer = 0.f;

    template <class V> void Reflect(V& v) {
        v.Field("dailySlider", dailySlider);
        v.Field("sparkObject", sparkObject);
        v.Field("dailyButton", dailyButton);
        v.Field("nodes", nodes);
        v.Field("ownedColor", ownedColor);
        v.Field("nextUpColor", nextUpColor);
        v.Field("numDaily", numDaily);
        v.Field("played", played);
        v.Field("playTimer", playTimer);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("PlayAnim", &DailyIndicator::PlayAnim);
        m.Method("ShowDairyGift", &DailyIndicator::ShowDairyGift);
    }

    // ---- the track ----
    /// Colours the nodes for day `numDaily`, enables the claim button and puts the slider before it.
    void Preset(int numDaily);
    /// The claim button: starts the claim animation unless it already runs.
    void PlayAnim();
    /// The grant of today's prize, the base date and counter moved, the popup told to close.
    void Reward();
    /// Half a second, then the popup's "DailyPopIndisplay" goes false, then half a second more.
    engine::Routine DelayClose();
    /// The gift button: an open popup hides (its claim button interactable again); a closed one is
    /// shown by the game manager with the claim button non-interactable.
    void ShowDairyGift();

    void Update() override;

  private:
    /// The node of `day`, null when the scene has fewer.
    Node* NodeAt(int day);
    /// Claimed: ownedColor with grey text.
    void MarkOwned(Node& node) const;
    /// The day-1 funnel row and the tracking keys.
    static void TrackFirstDay();
};
