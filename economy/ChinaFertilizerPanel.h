#pragma once
// The edition's fertiliser panel (GameManager.fertilizerGo): each time it shows it picks the layout
// for the bags held (use buttons for what is held, the advert or the purchase for what is not) and
// writes both counts; its buttons spend a bag through the game manager, or say why they cannot.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class ChinaFertilizerPanel : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> fertilizerNoEnough; ///< the layout without any bag
    engine::Ref<engine::GameObject> fertilizerEnough;   ///< the layout with bags
    engine::Ref<engine::Button> btnSuperBuy;
    engine::Ref<engine::Button> btnSuperUse;
    engine::Ref<engine::Button> btnNormalAD;
    engine::Ref<engine::Button> btnNormalUse;
    engine::Ref<engine::GameObject> fertilizerMax;       ///< notice: the crop has five stars
    engine::Ref<engine::GameObject> superFertilizerMax;  ///< notice: the crop has super fertiliser
    engine::Ref<engine::GameObject> doubleFertilizerMax; ///< notice: both
    engine::Ref<engine::GameObject> buySuperFertilizer;  ///< notice: no super bag held
    engine::Ref<engine::Text> labNormalCount;
    engine::Ref<engine::Text> labSuperCount;

    template <class V> void Reflect(V& v) {
        v.Field("fertilizerNoEnough", fertilizerNoEnough);
        v.Field("fertilizerEnough", fertilizerEnough);
        v.Field("btnSuperBuy", btnSuperBuy);
        v.Field("btnSuperUse", btnSuperUse);
        v.Field("btnNormalAD", btnNormalAD);
        v.Field("btnNormalUse", btnNormalUse);
        v.Field("fertilizerMax", fertilizerMax);
        v.Field("superFertilizerMax", superFertilizerMax);
        v.Field("doubleFertilizerMax", doubleFertilizerMax);
        v.Field("buySuperFertilizer", buySuperFertilizer);
        v.Field("labNormalCount", labNormalCount);
        v.Field("labSuperCount", labSuperCount);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("openPanel", &ChinaFertilizerPanel::openPanel);
        m.Method("UserFertilizer", &ChinaFertilizerPanel::UserFertilizer);
    }

    /// A count label: "{0}袋".
    static std::string CountText(int n);

    /// Hides the max notices, picks the layout and writes the counts.
    void openPanel();
    /// A panel button: 0 normal, 1 super; other types do nothing.
    void UserFertilizer(int type);

    void OnEnable() override;
};
