#pragma once
// The full-screen fade overlay of the main scene.
// Stand-in: the fade status and the instant set; a fade finishes at once (no timed fade, no
// colour on the screen).

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

#include <functional>

class Blackout : public engine::Behaviour {
  public:
    /// A fade is in progress in FadeToBlack and FadeToWhite.
    enum class FadeStatus : int {
        White = 0,
        FadeToBlack = 1,
        FadeToWhite = 2,
        Black = 3
    };

    static engine::InstanceSlot<Blackout> instance; ///< the last overlay to wake

    FadeStatus status = FadeStatus::White; ///< where the overlay stands

    template <class V> void Reflect(V& v) { v.Field("status", status); }

    /// Jumps to a state at once, without a fade.
    void SetInstant(FadeStatus to) { status = to; }
    /// To black, then `onBlack` (at once when the overlay is already black).
    void FadeOutSimple(const std::function<void()>& onBlack) {
        status = FadeStatus::Black;
        if (onBlack) onBlack();
    }
    /// Back to the world.
    void FadeInSimple() { status = FadeStatus::White; }
    bool FadingInProgress() const { return status == FadeStatus::FadeToBlack || status == FadeStatus::FadeToWhite; }

    void Awake() override;
    void OnDestroy() override;
};

NIBU_REFLECT_ENUM(Blackout::FadeStatus, "Blackout+FadeStatus", {"White", Blackout::FadeStatus::White},
                  {"FadeToBlack", Blackout::FadeStatus::FadeToBlack}, {"FadeToWhite", Blackout::FadeStatus::FadeToWhite},
                  {"Black", Blackout::FadeStatus::Black});
