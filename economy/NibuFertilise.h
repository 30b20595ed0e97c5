#pragma once
// The fertilise activities' animation targets. NibuFertilise sits on activity 36's object and
// SuperNibuFertilise on activity 472's; their clips call BlockCarrot (no harvest while it plays),
// FocusOnCarrot (the camera tracks the object's first child) and Fertilise (the crop's stars play,
// the crop redraws, the camera is freed). SuperStar sits on the super-star particles: once they
// end, the crop's super fireworks play.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine
class CarrotFarm;

class NibuFertilise : public engine::Behaviour {
  public:
    engine::Ref<engine::Animator> nibuAnim;

    template <class V> void Reflect(V& v) { v.Field("nibuAnim", nibuAnim); }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("BlockCarrot", &NibuFertilise::BlockCarrot);
        m.Method("FocusOnCarrot", &NibuFertilise::FocusOnCarrot);
        m.Method("Fertilise", &NibuFertilise::Fertilise);
    }

    void BlockCarrot();
    void FocusOnCarrot();
    void Fertilise();

    void Start() override;

  protected:
    /// The animator's "fertiliserNum" at start.
    virtual int AnimatorCount() const;
    /// The crop's particles that Fertilise plays.
    virtual engine::ParticleSystem* Stars(const CarrotFarm& crop) const;
    virtual bool LogsUpdate() const { return true; }
};

class SuperNibuFertilise : public NibuFertilise {
  protected:
    int AnimatorCount() const override;
    engine::ParticleSystem* Stars(const CarrotFarm& crop) const override;
    bool LogsUpdate() const override { return false; }
};

class SuperStar : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { (void)v; }

    /// The particles ended: the crop's super fireworks play.
    void OnParticleSystemStopped();

    void Start() override;
};
