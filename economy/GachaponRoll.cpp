/*
 * Runs the capsule view in two modes that share the same widgets: LoadGachaItem shows a closed
 * capsule to be opened, DisplayGachaItem shows an entry from the book at once. Two flags steer it:
 * `loaded` decides whether the view fades in or out, and `opened` starts the reveal clock.
 * RollUpdate turns them into alpha, confetti and description step by step. Open is where the
 * collectible is saved. Dismiss ends both modes, and sends an icon flying only after an opened
 * capsule.
 */
#include "economy/GachaponRoll.h"

#include "core/GameManager.h"
#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"
#include "economy/GachaItem.h"
#include "economy/GachaSlot.h"
#include "economy/GachaponManager.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Prefs.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/ShareManager.h"
#include "ui/UIController.h"
#include "world/Toy.h"

#include <algorithm>
#include <stdexcept>

NIBU_COMPONENT(GachaponRoll);

namespace {

void Trigger(engine::Animator* anim, std::string_view name) {
    if (anim) anim->SetTrigger(name);
}

void Show(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

/// The rectangle's upper-right offset from its anchors (offsetMax), keeping the lower-left one.
void SetOffsetMax(engine::RectTransform& rect, engine::Vector2 offset) {
    // Example on x: position 0, size 200 and pivot 0.5 put the right offset at 100. Asking for 52
    // gives a delta of -48, so the size becomes 152 and the position -24; the left offset is still
    // -24 - 76 = -100.
    const engine::Vector2 current{rect.anchoredPosition.x + rect.sizeDelta.x * (1.f - rect.pivot.x),
                                  rect.anchoredPosition.y + rect.sizeDelta.y * (1.f - rect.pivot.y)};
    const engine::Vector2 delta{offset.x - current.x, offset.y - current.y};
    rect.sizeDelta = {rect.sizeDelta.x + delta.x, rect.sizeDelta.y + delta.y};
    rect.anchoredPosition = {rect.anchoredPosition.x + delta.x * rect.pivot.x, rect.anchoredPosition.y + delta.y * rect.pivot.y};
}

std::string Picture(const GachaItem& item) {
    GachaponManager* book = GachaponManager::Current();
    return book ? book->GetSprite(item.resource) : std::string();
}

// Gives -1 without a catalogue or for an entry outside it. Open relies on this to skip the save.
int NumberOf(const GachaItem& item) {
    const GachaponManager* book = GachaponManager::Current();
    const NibuGachaItemData* catalogue = book ? book->Catalogue() : NibuGachaItemData::Instance();
    if (!catalogue) return -1;
    try {
        return item.GetGachaNum(*catalogue);
    } catch (const std::out_of_range&) {
        return -1;
    }
}

} // namespace

void GachaponRoll::LoadGachaItem(const GachaItem& item) {
    loadedGacha_ = &item;
    loadedNumber_ = NumberOf(item);
    // The text ends 48 units short of its right anchor while the carrot icon is shown;
    // DisplayGachaItem hides the icon and uses 0.
    if (engine::RectTransform* rect = shareText.Get()) SetOffsetMax(*rect, {-48.f, 0.f});
    if (engine::CanvasGroup* desc = descGroup.Get()) {
        // Hidden until RollUpdate fades it in after the capsule has opened.
        desc->alpha = 0.f;
        desc->interactable = false;
    }
    if (engine::Button* share = shareButton.Get()) share->interactable = true;
    Show(shareCarrotIcon.Get(), true);
    if (engine::Text* title = gTitle.Get()) title->text = item.name.Get();
    if (engine::Text* desc = gDesc.Get()) desc->text = item.gachaDescription.Get();
    Trigger(gachaAnim.Get(), "start");
    const std::string picture = Picture(item);
    if (engine::Button* art = gachaArt.Get()) {
        art->interactable = true;
        if (auto* image = dynamic_cast<engine::Image*>(art->graphic())) image->sprite = picture;
    }
    // The first two Wriggle calls shake the capsule and the third opens it.
    wriggles = 2;
    loaded = true;
    opened = false;
    particlesPlayed = false;
    if (engine::CanvasGroup* view = group.Get()) {
        view->blocksRaycasts = true;
        view->interactable = true;
    }
    // The edition comes before rarity, so an edition-only entry uses its own ball sprites even
    // when it is rare.
    const std::vector<std::string>& sprites = item.chinaOnly                                ? chinaBallSprites
                                              : item.rarity == GachaItem::GachaRarity::RARE ? rareBallSprites
                                                                                            : ballSprites;
    // Parts beyond the end of the chosen list get an empty sprite, so none keeps a picture from
    // the previous capsule.
    for (std::size_t i = 0; i < ballRenderers.size(); ++i)
        if (engine::Image* part = ballRenderers[i].Get()) part->sprite = i < sprites.size() ? sprites[i] : std::string();
}

void GachaponRoll::DisplayGachaItem(const GachaItem& item) {
    loadedGacha_ = &item;
    loadedNumber_ = NumberOf(item);
    if (engine::RectTransform* rect = shareText.Get()) SetOffsetMax(*rect, {0.f, 0.f});
    loaded = true;
    // Stays false in this mode, so RollUpdate runs no reveal and Dismiss spawns no icon. The
    // description is therefore made visible here directly.
    opened = false;
    if (engine::Button* share = shareButton.Get()) share->interactable = true;
    Show(shareCarrotIcon.Get(), false);
    if (engine::Text* title = gTitle.Get()) title->text = item.name.Get();
    if (engine::Text* desc = gDesc.Get()) desc->text = item.gachaDescription.Get();
    Trigger(gachaAnim.Get(), "display");
    const std::string picture = Picture(item);
    if (engine::Button* art = gachaArt.Get()) {
        art->interactable = false;
        if (auto* image = dynamic_cast<engine::Image*>(art->graphic())) image->sprite = picture;
    }
    if (engine::CanvasGroup* view = group.Get()) {
        view->blocksRaycasts = true;
        view->interactable = true;
    }
    if (engine::CanvasGroup* desc = descGroup.Get()) {
        desc->alpha = 1.f;
        desc->interactable = true;
    }
}

void GachaponRoll::Wriggle() {
    if (!loaded) return;
    if (wriggles > 0) {
        Trigger(gachaAnim.Get(), "wriggle");
        --wriggles;
    } else if (!opened) {
        Open();
    }
}

void GachaponRoll::Open() {
    // `loadedGacha_` outlives Close, so this only stops a call made before anything was loaded.
    if (!loadedGacha_) return;
    Trigger(gachaAnim.Get(), "open");
    // A duplicate plays no confetti.
    particlesPlayed = loadedNumber_ >= 0 && SaveManager::HasGacha(loadedNumber_);
    // Saving must follow the HasGacha test above; the other way round, the number just saved would
    // make a new collectible look like a duplicate and suppress its confetti.
    if (loadedNumber_ >= 0) {
        SaveManager::SaveGacha(loadedNumber_);
    } else {
        engine::Log::Error("GachaponRoll '" + gameObject().Path() +
                           "': the capsule's collectible is not in the catalogue; nothing is recorded");
    }
    opened = true;
    // RollUpdate measures the confetti and the description from this moment.
    openTimer = 0.f;
    // The book behind the view shows the new state of its slot at once.
    if (GachaSlot* slot = loadedGacha_->taggedTemplate.Get(); slot && slot->loadedItem() == loadedGacha_)
        slot->LoadGachaItem(*loadedGacha_);
}

// Blocks input at once but leaves alpha alone: with `loaded` false, RollUpdate fades the view out
// over the next steps.
void GachaponRoll::Close() {
    loaded = false;
    opened = false;
    if (engine::CanvasGroup* view = group.Get()) {
        view->blocksRaycasts = false;
        view->interactable = false;
    }
}

void GachaponRoll::RollUpdate() {
    const float dt = engine::Time::deltaTime();
    if (engine::CanvasGroup* view = group.Get()) {
        const float target = loaded ? 1.f : 0.f;
        // Moves a share of the remaining distance each step: at dt 0.02 the share is 0.1, so alpha
        // goes 0, 0.1, 0.19. The clamp makes a step of 0.2 s or longer land on the target instead
        // of passing it.
        view->alpha += (target - view->alpha) * std::clamp(dt * 5.f, 0.f, 1.f);
    }
    if (!opened) return;
    openTimer += dt;
    if (openTimer > 1.f && !particlesPlayed) {
        const bool rare = loadedGacha_ && loadedGacha_->rarity == GachaItem::GachaRarity::RARE;
        if (engine::ParticleSystem* confetti = confettiParticles.Get()) confetti->Emit(rare ? kRareConfetti : kNormalConfetti);
        // Set so that the burst is emitted once per opened capsule; Open sets it in advance for a
        // duplicate.
        particlesPlayed = true;
    } else if (openTimer > 1.7f && openTimer < 2.7f) {
        if (engine::CanvasGroup* desc = descGroup.Get()) {
            // Rises from 0 at 1.7 s through 0.5 at 1.95 s to 1 at 2.2 s, then the clamp holds it
            // at 1.
            desc->alpha = std::clamp((openTimer - 1.7f) * 2.f, 0.f, 1.f);
            desc->interactable = true;
        }
    }
}

void GachaponRoll::Share() {
    if (!loadedGacha_) return;
    GameManager* gm = GameManager::instance;
    ShareManager* share = gm ? gm->shareManager.Get() : nullptr;
    if (!share) {
        engine::Log::Error("GachaponRoll '" + gameObject().Path() +
                           "': no share manager (GameManager.shareManager); nothing is shared");
        return;
    }
    share->ShareGacha(*loadedGacha_, opened);
}

void GachaponRoll::Dismiss() {
    if (loadedGacha_) {
        if (loadedGacha_->chinaOnly) {
            // An entry without a text in the current language keys by its English name, so no
            // two untranslated entries share the empty key.
            std::string key = loadedGacha_->name.Get();
            if (key.empty()) key = loadedGacha_->name.EN;
            // The stored key makes the getcarrot object appear only the first time an edition-only
            // entry with this name is dismissed.
            if (!engine::Prefs::HasKey(key)) {
                Show(getcarrot.Get(), true);
                engine::Prefs::SetString(key, "1");
            }
        }
        // Tested before Close, which clears `opened`; for the same reason a second Dismiss spawns
        // no second icon.
        if (opened) {
            SpawnGacha(*loadedGacha_);
            GameManager* gm = GameManager::instance;
            if (ShareManager* share = gm ? gm->shareManager.Get() : nullptr) share->ShareContinue();
        }
    }
    Close();
}

void GachaponRoll::SpawnGacha(const GachaItem& item) {
    UIController* ui = UIController::instance;
    // Comes before the early returns, so the menu opens even when no icon can fly.
    if (ui) ui->OpenMenu();
    engine::Camera* camera = engine::Camera::main();
    if (toyTemplate.empty() || !camera) {
        engine::Log::Warning("GachaponRoll '" + gameObject().Path() + "': no icon template or main camera; no icon flies");
        return;
    }
    const engine::Ref<engine::GameObject> made =
        engine::Instantiate(toyTemplate, camera->transform().position(), engine::Ref<engine::GameObject>(&camera->gameObject()));
    Toy* toy = made ? made->GetComponent<Toy>() : nullptr;
    if (!toy) {
        // An instance without a Toy would otherwise stay in the scene under the camera.
        if (made) engine::Object::Destroy(made);
        engine::Log::Error("GachaponRoll '" + gameObject().Path() + "': the icon template " + toyTemplate.path + " has no Toy");
        return;
    }
    toy->scale = 0.5f;
    if (engine::SpriteRenderer* renderer = toy->sr.Get()) renderer->sprite = engine::ResourcePath{Picture(item)};
    engine::Button* target = ui ? ui->gachaBtn.Get() : nullptr;
    toy->targetRectTransform = engine::Ref<engine::GameObject>(target ? &target->gameObject() : nullptr);
    // The callback captures nothing and looks the controller up when the icon arrives, so it does
    // not depend on this view or on the controller seen at spawn time.
    toy->reached.AddListener([] {
        if (UIController* controller = UIController::instance) controller->BounceGacha();
    });
}
