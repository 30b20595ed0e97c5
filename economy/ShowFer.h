#pragma once
// The HUD fertiliser button and the advert offers beside it: the button's picture follows the bags
// held, a tap opens the fertiliser panel, an advert gives three bags (up to 15), and the
// free-carrots advert gives 50 carrots and restarts the offer's cooldown, alternating 60 and 1
// minutes. The advert front (AdManagerChinese) answers; only Finished grants.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <optional>
#include <vector>

namespace engine {
class GameObject;
}
enum class ShowResult : int;

class ShowFer : public engine::Behaviour {
  public:
    static constexpr int kAdvertBags = 3;   ///< bags one fertiliser advert gives
    static constexpr int kAdvertCap = 15;   ///< adverts never raise the stock past this
    static constexpr int kFreeCarrots = 50; ///< the free-carrots advert's pickups
    static constexpr const char* kCarrotShopVideo = "CarrotShopVideo";

    engine::Ref<engine::GameObject> FreeCa;      ///< the free-carrots offer
    engine::Ref<engine::GameObject> NoVideo;     ///< notice: no advert could be shown
    engine::Ref<engine::GameObject> BtnVideo;    ///< carries the free-carrots CarrotStoreTimer
    engine::Ref<engine::GameObject> Fer;         ///< the button, children "Icon", "Text", "Image", "IconSuper"
    engine::Ref<engine::GameObject> FerPlane;    ///< the fertiliser panel
    std::vector<engine::ResourcePath> BtnSpr{3}; ///< button pictures, empty
    engine::Ref<engine::GameObject> iconTrans;   ///< found under Fer at start
    engine::Ref<engine::GameObject> textTrans;
    engine::Ref<engine::GameObject> imgTrans;
    engine::Ref<engine::GameObject> iconSuperTrans;

    template <class V> void Reflect(V& v) {
        v.Field("FreeCa", FreeCa);
        v.Field("NoVideo", NoVideo);
        v.Field("BtnVideo", BtnVideo);
        v.Field("Fer", Fer);
        v.Field("FerPlane", FerPlane);
        v.Field("BtnSpr", BtnSpr);
        v.Field("iconTrans", iconTrans);
        v.Field("textTrans", textTrans);
        v.Field("imgTrans", imgTrans);
        v.Field("iconSuperTrans", iconSuperTrans);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("GetFer", &ShowFer::GetFer);
        m.Method("ShowVideo", &ShowFer::ShowVideo);
        m.Method("GetCarrot", &ShowFer::GetCarrot);
        m.Method("OpenClick", &ShowFer::OpenClick);
    }

    /// The stock after a finished fertiliser advert on `n` bags: three more up to 15, and never
    /// fewer than held (other grants may have passed the cap).
    static int AdvertStock(int n);
    /// The next "CarrotShopVideo" after `stored` (nullopt: absent, read as 0): v >= 0 becomes 1 - v,
    /// a negative value becomes 0.
    static int NextCarrotShopVideo(std::optional<int> stored);
    /// The free-carrots cooldown that follows the value `next`: 1 minute after 0, 60 otherwise.
    static int CooldownMinutes(int next);

    /// The fertiliser advert.
    void GetFer();
    /// The free-carrots advert.
    void ShowVideo();
    /// The free carrots: 50 pickups from the camera, the cooldown restarted and flipped.
    void GetCarrot();
    /// Shows the fertiliser panel.
    void OpenClick();

    void Start() override;
    void Update() override;

  private:
    void FerAnswer(ShowResult result);
    void CarrotAnswer(ShowResult result);
};
