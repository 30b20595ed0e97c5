#pragma once
// The capsule view inside the gacha page: a drawn capsule that wriggles twice and opens on the
// third tap, its confetti, title and description, the share button, and the flying icon to the
// gacha button when it is dismissed. The same view shows a collected item from the book. The
// capsule is recorded in the save when it opens, not when it is drawn: closing the page before
// opening loses it.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class RectTransform;
class Text;
} // namespace engine

class GachaItem;

class GachaponRoll : public engine::Behaviour {
  public:
    static constexpr int kRareConfetti = 500;   ///< particles for a new rare collectible
    static constexpr int kNormalConfetti = 200; ///< for a new normal one

    engine::Ref<engine::Button> gachaArt; ///< the capsule, then the collectible; taps wriggle it
    engine::Ref<engine::Animator> gachaAnim;
    int wriggles = 0;
    bool loaded = false;
    bool opened = false;
    bool particlesPlayed = false;
    float openTimer = 0.f;
    engine::Ref<engine::CanvasGroup> group; ///< the view; UIController.UIActive counts it above alpha 0.1
    engine::Ref<engine::ParticleSystem> confettiParticles;
    engine::Ref<engine::GameObject> getcarrot; ///< the first-draw carrot reward of edition-only items
    std::vector<std::string> ballSprites;      ///< one per capsule part
    std::vector<std::string> rareBallSprites;
    std::vector<std::string> chinaBallSprites;
    std::vector<engine::Ref<engine::Image>> ballRenderers;
    engine::Template toyTemplate; ///< the flying icon
    engine::Ref<engine::Button> shareButton;
    engine::Ref<engine::GameObject> shareCarrotIcon;
    engine::Ref<engine::RectTransform> shareText;
    engine::Ref<engine::Text> gTitle;
    engine::Ref<engine::Text> gDesc;
    engine::Ref<engine::CanvasGroup> descGroup;

    template <class V> void Reflect(V& v) {
        v.Field("gachaArt", gachaArt);
        v.Field("gachaAnim", gachaAnim);
        v.Field("wriggles", wriggles);
        v.Field("loaded", loaded);
        v.Field("opened", opened);
        v.Field("particlesPlayed", particlesPlayed);
        v.Field("openTimer", openTimer);
        v.Field("group", group);
        v.Field("confettiParticles", confettiParticles);
        v.Field("getcarrot", getcarrot);
        v.Field("ballSprites", ballSprites);
        v.Field("rareBallSprites", rareBallSprites);
        v.Field("chinaBallSprites", chinaBallSprites);
        v.Field("ballRenderers", ballRenderers);
        v.Field("toyTemplate", toyTemplate);
        v.Field("shareButton", shareButton);
        v.Field("shareCarrotIcon", shareCarrotIcon);
        v.Field("shareText", shareText);
        v.Field("gTitle", gTitle);
        v.Field("gDesc", gDesc);
        v.Field("descGroup", descGroup);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Wriggle", &GachaponRoll::Wriggle);
        m.Method("Share", &GachaponRoll::Share);
        m.Method("Dismiss", &GachaponRoll::Dismiss);
    }

    /// A newly drawn capsule, closed, with two wriggles to go.
    void LoadGachaItem(const GachaItem& item);
    /// A collected item from the book, shown opened with its description.
    void DisplayGachaItem(const GachaItem& item);
    /// A tap on the capsule: wriggles while any are left, then opens it.
    void Wriggle();
    /// The share card of the loaded item; rewarded when the capsule was opened in this view.
    void Share();
    /// The continue button and the page's Close: the edition-only carrot reward once per name,
    /// the flying icon and the share reward for an opened capsule, then Close.
    void Dismiss();
    /// Opens the capsule and records it in the save.
    void Open();
    /// The view stops blocking and is faded out by RollUpdate.
    void Close();
    /// Every frame through the page's UIUpdate: the fade, the open timer, confetti, description.
    void RollUpdate();
    /// The side menu opens and the item's icon flies from the camera to the gacha button.
    void SpawnGacha(const GachaItem& item);

    /// The item in the view, or null.
    const GachaItem* loadedGacha() const { return loadedGacha_; }
    /// Its capsule number, -1 when none.
    int loadedNumber() const { return loadedNumber_; }

  private:
    const GachaItem* loadedGacha_ = nullptr;
    int loadedNumber_ = -1;
};
