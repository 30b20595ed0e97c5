#pragma once
// ToastMgr: the short notice at the foot of the screen ("暂时没有广告！"). One kept object
// "ToastMgr", made on the first toast. A toast is logged, then shown for kShowSeconds of real
// time (it stays while the game is paused by a time scale of 0); then its callback runs. A new
// toast replaces the one on screen, whose callback then does not run. No animation, no queue.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"

#include <functional>
#include <string>

class ToastMgr : public engine::Behaviour {
  public:
    static constexpr const char* kTypeName = "ToastMgr";
    static constexpr float kShowSeconds = 2.0f;

    /// Logs and shows `text`; `callback` (may be empty) runs when it leaves the screen.
    static void Show(const std::string& text, std::function<void()> callback = {});
    /// The toast on screen, or null when none is.
    static const std::string* Current();
    /// How many toasts this run showed, and the last one's text, for the host's event log.
    static std::size_t ShownCount();
    static std::string LastShown();

    void Update() override;
    void OnDestroy() override;

  private:
    static ToastMgr& Instance();
    static engine::InstanceSlot<ToastMgr> instance;

    bool showing_ = false;
    std::string text_;
    float shownAt_ = 0; ///< unscaled time of the show
    std::function<void()> callback_;
};
