/*
 * Describes the home crop and the free-carrots button as text, gathered in one pass from the live
 * scene objects, the save and the stored preferences. The game manager leads to both the crop and
 * the carrot store; without a crop the result is empty, even if a store exists. Scene references
 * are tested before use, so a missing picture, collider or label is reported as such or as empty
 * text.
 */
#include "host/ScreenCrop.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CarrotFarm.h"
#include "economy/CarrotStoreTimer.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Sprite.h"
#include "platform/UI.h"

#include <cmath>
#include <sstream>

namespace host {

namespace {

// An empty reference counts as closed, and so does a panel whose own flag is on while a parent is
// inactive.
bool Open(const engine::Ref<engine::GameObject>& panel) {
    const engine::GameObject* object = panel.Get();
    return object && object->activeInHierarchy();
}

} // namespace

std::string CropSection() {
    const GameManager* gm = GameManager::instance;
    const CarrotFarm* crop = gm ? gm->farm.Get() : nullptr;
    // A crop can be reached only through the manager, so past this line gm is not null and the
    // store lookup below uses it unchecked.
    if (crop == nullptr) return {};
    std::ostringstream s;
    const double minutes = (GameManager::CurrentTime() - crop->carrotLastFarmed).TotalMinutes();
    // Floor gives whole minutes elapsed: 59.9 prints as 59. A last-farmed time ahead of the
    // current time gives a negative count, -0.5 printing as -1.
    s << "  crop: " << static_cast<long long>(std::floor(minutes)) << " min grown, " << (crop->Ready() ? "ready" : "growing");
    if (crop->forceReady) s << " (forced)";
    s << "\n";
    const engine::SpriteRenderer* picture = crop->bigCarrot.Get();
    s << "  crop picture: " << (picture == nullptr ? "none" : !picture->enabled() ? "hidden" : picture->sprite.path) << "\n";
    s << "  crop stars: " << crop->carrotSize << (SaveManager::save.userSuperFertiliser ? " + super" : "") << "\n";
    const engine::BoxCollider2D* coll = crop->carrotColl.Get();
    s << "  crop collider: " << (coll == nullptr ? "none" : coll->enabled() ? "on" : "off") << "\n";
    const engine::Text* timer = crop->carrotTimer.Get();
    s << "  crop timer: \"" << (timer ? timer->text : std::string()) << "\"\n";
    // The first open panel in this order is named, so if the reward choice and the cut offer are
    // both open the line says "reward choice".
    const char* panel = Open(crop->GetReward)     ? "reward choice"
                        : Open(crop->CutDownTime) ? "cut offer"
                        : Open(crop->NoCutDown)   ? "no more cuts"
                        : Open(crop->NoVideo)     ? "no video"
                                                  : "none";
    s << "  crop panel: " << panel << "\n";
    // HasKey tells a key that was not stored from a stored 0. IsGetCarrot has no such test and
    // prints whatever GetInt returns.
    s << "  crop prefs: DoubleReward "
      << (engine::Prefs::HasKey("DoubleReward") ? std::to_string(engine::Prefs::GetInt("DoubleReward")) : "unset")
      << ", IsGetCarrot " << engine::Prefs::GetInt("IsGetCarrot") << "\n";
    if (const CarrotStoreTimer* store = gm->carrotStore.Get()) {
        const engine::Button* button = store->GetComponent<engine::Button>();
        const engine::Text* label = store->timerCarrotsText.Get();
        s << "  free carrots: " << (button && button->interactable ? "ready" : "waiting") << ", \""
          << (label ? label->text : std::string()) << "\"\n";
    }
    return s.str();
}

} // namespace host
