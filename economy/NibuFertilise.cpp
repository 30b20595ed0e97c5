/*
 * Carries out one fertilising animation on the crop, step by step as the clip calls in.
 * BlockCarrot sets the crop's carrotBlock flag and Fertilise clears it, so a clip that calls the
 * first must also reach the second. The super variant keeps this flow and swaps the counter, the
 * particles and the logging through virtual methods. SuperStar carries the effect on by starting
 * the crop's fireworks when its own particle system stops.
 */
#include "economy/NibuFertilise.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CarrotFarm.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Transform.h"
#include "ui/CameraManager.h"

NIBU_COMPONENT(NibuFertilise);
NIBU_COMPONENT(SuperNibuFertilise);
NIBU_COMPONENT(SuperStar);

namespace {

CarrotFarm* Crop(const engine::Component& who) {
    GameManager* gm = GameManager::instance;
    CarrotFarm* crop = gm ? gm->farm.Get() : nullptr;
    if (!crop) engine::Log::Error("'" + who.gameObject().Path() + "': no crop (GameManager.farm) to fertilise");
    return crop;
}

CameraManager* Cameras() {
    GameManager* gm = GameManager::instance;
    return gm ? gm->cameraManager.Get() : nullptr;
}

} // namespace

void NibuFertilise::Start() {
    // AnimatorCount is virtual, so the super variant feeds its own counter into the same animator
    // parameter.
    if (engine::Animator* anim = nibuAnim.Get()) anim->SetInteger("fertiliserNum", AnimatorCount());
}

int NibuFertilise::AnimatorCount() const {
    return SaveManager::save.fertiliser;
}

engine::ParticleSystem* NibuFertilise::Stars(const CarrotFarm& crop) const {
    return crop.starParticles.Get();
}

void NibuFertilise::BlockCarrot() {
    if (CarrotFarm* crop = Crop(*this)) crop->carrotBlock = true;
}

void NibuFertilise::FocusOnCarrot() {
    engine::Transform& self = transform();
    if (self.childCount() == 0) {
        engine::Log::Error("'" + gameObject().Path() + "': FocusOnCarrot needs a first child to track");
        return;
    }
    if (CameraManager* cameras = Cameras()) cameras->Track(self.GetChild(0));
}

void NibuFertilise::Fertilise() {
    if (LogsUpdate()) engine::Log::Info("updating carrot");
    CarrotFarm* crop = Crop(*this);
    if (crop) {
        if (engine::ParticleSystem* stars = Stars(*crop)) stars->Play();
        crop->UpdateCarrot();
    }
    // The camera is freed even when no crop was found, so a failed lookup does not leave it
    // tracking the child.
    if (CameraManager* cameras = Cameras()) cameras->FreeCam();
    if (crop) crop->carrotBlock = false;
}

int SuperNibuFertilise::AnimatorCount() const {
    // The remainder keeps a non-negative count within 0 to 2: 7 gives 1.
    return SaveManager::save.superFertiliser % 3;
}

engine::ParticleSystem* SuperNibuFertilise::Stars(const CarrotFarm& crop) const {
    return crop.superStarParticles.Get();
}

void SuperStar::Start() {
    engine::ParticleSystem* particles = GetComponent<engine::ParticleSystem>();
    if (!particles) {
        engine::Log::Error("SuperStar '" + gameObject().Path() + "': no ParticleSystem on the object");
        return;
    }
    // A looping system would not end by itself, and the callback below waits for that end.
    particles->looping = false;
    particles->stopAfterCycle = true;
    particles->stopCallback = true;
    // The callback holds a Ref and tests it, so a stop that arrives after the component is gone
    // does nothing.
    const engine::Ref<SuperStar> self(this);
    particles->stopped = [self] {
        if (SuperStar* star = self.Get()) star->OnParticleSystemStopped();
    };
}

void SuperStar::OnParticleSystemStopped() {
    GameManager* gm = GameManager::instance;
    CarrotFarm* crop = gm ? gm->farm.Get() : nullptr;
    if (!crop) return;
    if (engine::ParticleSystem* fireworks = crop->superFireWork.Get()) fireworks->Play();
}
