#pragma once
// The fertiliser HUD of the main scene (GameManager.fertiliserSystem): the bag pictures, the count
// and the empty-state picture, redrawn by the game manager's checks, the activity start, the
// scene registry's refill, the fertiliser advert and the gift-code grants. It also spends a bag on
// the current crop for the game manager's UseNormalFertilizer and UseSuperFertilizer.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine
class UIWorldItem;

class FertiliserSystem : public engine::Behaviour {
  public:
    static constexpr int kFertiliseActivity = 36;       ///< the normal bag's animation
    static constexpr int kSuperFertiliseActivity = 472; ///< the super bag's animation
    static constexpr int kMaxStars = 5;

    engine::Ref<engine::GameObject> FerPlane;                    ///< the use panel
    std::vector<engine::Ref<engine::GameObject>> fertiliserBags; ///< the three bag pictures
    engine::Ref<engine::GameObject> Car;                         ///< the empty-state picture
    engine::Ref<UIWorldItem> fertiliserUI;
    engine::Ref<engine::Text> fertiliserNum;

    template <class V> void Reflect(V& v) {
        v.Field("FerPlane", FerPlane);
        v.Field("fertiliserBags", fertiliserBags);
        v.Field("Car", Car);
        v.Field("fertiliserUI", fertiliserUI);
        v.Field("fertiliserNum", fertiliserNum);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("UpdateFertiliser", &FertiliserSystem::UpdateFertiliserVoid);
        m.Method("UseFertiliser", &FertiliserSystem::UseFertiliserVoid);
        m.Method("UseSuperFertiliser", &FertiliserSystem::UseSuperFertiliserVoid);
    }

    /// The count label for `n` bags: "MAX" at exactly 3, otherwise the number.
    static std::string CountText(int n);

    /// Redraws the HUD from Save.fertiliser.
    virtual void UpdateFertiliser();
    /// One normal bag on a crop below five stars: one star more, activity 36, the panel hidden.
    virtual void UseFertiliser();
    /// One super bag (and one item 393) on a crop without one: ready at once, activity 472.
    virtual void UseSuperFertiliser();

    /// The first frame draws the saved count, before any check asks.
    void Start() override;

  private:
    void UpdateFertiliserVoid() { UpdateFertiliser(); }
    void UseFertiliserVoid() { UseFertiliser(); }
    void UseSuperFertiliserVoid() { UseSuperFertiliser(); }
};
