#pragma once
// The guide panel of the main scene: tabs (items) over a main page, a scroll view of nine guide
// pages and a second page. Each time it is shown it opens on the first tab and the main page. Its
// buttons switch tabs, copy a text, open a link or a guide page; two shortcuts open the gacha
// ticket and super fertiliser guides from elsewhere in the game.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace Zelvar {

class WalkThroughPanel : public engine::Behaviour {
  public:
    /// One tab: its title in both looks and its content.
    struct Item {
        engine::Ref<engine::GameObject> titleInVisibleGo;
        engine::Ref<engine::GameObject> titleVisibleGo;
        engine::Ref<engine::GameObject> contentGo;
        bool isActive = false;

        template <class V> void Reflect(V& v) {
            v.Field("titleInVisibleGo", titleInVisibleGo);
            v.Field("titleVisibleGo", titleVisibleGo);
            v.Field("contentGo", contentGo);
            v.Field("isActive", isActive);
        }
    };
    /// The scroll view page and its nine guide pages.
    struct ScrollViewItem {
        engine::Ref<engine::GameObject> scrollViewPageGo; ///< its "Viewport/Content" child, when present, scrolls
        engine::Ref<engine::GameObject> guideGo1, guideGo2, guideGo3, guideGo4, guideGo5, guideGo6, guideGo7, guideGo8, guideGo9;

        template <class V> void Reflect(V& v) {
            v.Field("scrollViewPageGo", scrollViewPageGo);
            v.Field("guideGo1", guideGo1);
            v.Field("guideGo2", guideGo2);
            v.Field("guideGo3", guideGo3);
            v.Field("guideGo4", guideGo4);
            v.Field("guideGo5", guideGo5);
            v.Field("guideGo6", guideGo6);
            v.Field("guideGo7", guideGo7);
            v.Field("guideGo8", guideGo8);
            v.Field("guideGo9", guideGo9);
        }
        engine::GameObject* Guide(int number) const; ///< 1 to 9
    };

    std::vector<Item> items;
    engine::Ref<engine::GameObject> mainPageGo;
    engine::Ref<engine::GameObject> taptapPageGo;
    ScrollViewItem scrollViewItem;

    template <class V> void Reflect(V& v) {
        v.Field("items", items);
        v.Field("mainPageGo", mainPageGo);
        v.Field("taptapPageGo", taptapPageGo);
        v.Field("scrollViewItem", scrollViewItem);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("switchItem", &WalkThroughPanel::switchItem);
        m.Method("copyData", &WalkThroughPanel::copyData);
        m.Method("openUrl", &WalkThroughPanel::openUrl);
        m.Method("openScroolView", &WalkThroughPanel::openScroolView);
        m.Method("openGachaTicketPage", &WalkThroughPanel::openGachaTicketPage);
        m.Method("openSuperFertilizerPage", &WalkThroughPanel::openSuperFertilizerPage);
    }

    /// Shows tab `index` and hides the others; an index outside the items changes nothing.
    void switchItem(int index);
    void copyData(std::string data);
    void openUrl(std::string url);
    /// Shows the scroll view page, back at its top, on the guide page `item` alone.
    void openScroolView(engine::GameObject* item);
    void openGachaTicketPage();
    void openSuperFertilizerPage();

    /// The shown tab, or -1; the shown guide page (1 to 9), or 0 (for the host's screen).
    int ShownTab() const;
    int ShownGuide() const;

    void OnEnable() override;

  private:
    /// Shows the panel, then opens guide page `number` once its own show step has run.
    void OpenGuideLater(int number);
};

} // namespace Zelvar
