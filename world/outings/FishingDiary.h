#pragma once
// The fish book: a three-dimensional book with turning pages that lists every fish of the fishing
// spots, three to a page, greyed out until caught, with the date of the first catch and where and
// when the fish is found. Its buttons call OpenBook, CloseBook, FlipIntro, ReverseFlipIntro,
// FlipPage and ReverseFlip.
//
// Pictures as state: the three entries are drawn live into the render texture "diaryRender"; a
// page about to turn is given a frozen copy ("cachedTex", the entries' texts as they were), so the
// turning page keeps its picture while the live one shows the next. A page's picture is what its
// mesh's material takes as "_DetailTex". Heights are the meshes' local y.

#include "core/GameManager.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "world/CubicleSleepTime.h"
#include "world/outings/FishingScript.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
} // namespace engine

class FishingDiary : public engine::Behaviour {
  public:
    static constexpr int kEntriesPerPage = 3;
    static constexpr const char* kLiveTexture = "diaryRender";
    static constexpr const char* kFrozenTexture = "cachedTex";

    /// One fish of the book.
    struct FishData {
        static constexpr engine::RecordInfo kRecord{"FishingDiary+FishData"};
        std::string fishName;                          ///< English catalogue name
        std::vector<CubicleSleepTime::Timing> timings; ///< where the book says when it bites
        GameManager::Location location = GameManager::Location::MushroomVillage;
        std::string description; ///< not filled

        template <class V> void Reflect(V& v) {
            v.Field("fishName", fishName);
            v.Field("timings", timings);
            v.Field("location", location);
            v.Field("description", description);
        }
    };

    /// What a page mesh's material shows as "_DetailTex".
    struct PagePicture {
        std::string texture;             ///< kLiveTexture, kFrozenTexture or "" (none)
        std::vector<std::string> frozen; ///< a frozen copy: the entries' titles and texts as they were
    };

    /// One physical page, reused in turn.
    struct Page {
        static constexpr engine::RecordInfo kRecord{"FishingDiary+Page"};
        engine::Ref<engine::Animator> pageAnim;       ///< "Flip", "ReverseFlip", "Reset", "ResetFlipped"
        engine::Ref<engine::GameObject> pageRenderer; ///< the page mesh: its height, activation and picture
        PagePicture picture;                          ///< run-time state, not content

        template <class V> void Reflect(V& v) {
            v.Field("pageAnim", pageAnim);
            v.Field("pageRenderer", pageRenderer);
        }
    };

    /// One of the three entry widgets drawn into the live picture.
    struct FishEntry {
        static constexpr engine::RecordInfo kRecord{"FishingDiary+FishEntry"};
        engine::Ref<engine::Image> fishIcon;
        engine::Ref<engine::Text> fishTitle;
        engine::Ref<engine::Text> fishDesc;

        template <class V> void Reflect(V& v) {
            v.Field("fishIcon", fishIcon);
            v.Field("fishTitle", fishTitle);
            v.Field("fishDesc", fishDesc);
        }

        /// Icon at alpha 0.2 (1 once caught), the localised name, and "Caught on DATE\n" (first
        /// record of the fish) + "Found in Location from HOURS".
        void SetData(const FishData& data) const;
        /// Past the list's end: no icon, no texts.
        void Clear() const;
    };

    engine::Ref<engine::Animator> anim;                     ///< the book: "Open", "Close"
    engine::Ref<engine::Animator> introPage;                ///< the cover: "Flip", "ReverseFlip"
    std::vector<engine::Ref<FishingScript>> fishingScripts; ///< the spots listed; the second is the snowy mountain's
    std::vector<Page> pages;
    std::vector<FishData> data; ///< the book's fish, filled by PullFishData while authoring
    std::vector<FishEntry> entries;
    engine::Ref<engine::GameObject> activePage; ///< scene references the book does not read
    engine::Ref<engine::GameObject> cachedPage;
    engine::Ref<engine::GameObject> activePageMesh;
    engine::Ref<engine::GameObject> backPageMesh;

    template <class V> void Reflect(V& v) {
        v.Field("anim", anim);
        v.Field("introPage", introPage);
        v.Field("fishingScripts", fishingScripts);
        v.Field("pages", pages);
        v.Field("data", data);
        v.Field("entries", entries);
        v.Field("activePage", activePage);
        v.Field("cachedPage", cachedPage);
        v.Field("activePageMesh", activePageMesh);
        v.Field("backPageMesh", backPageMesh);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("OpenBook", &FishingDiary::OpenBook);
        m.Method("CloseBook", &FishingDiary::CloseBook);
        m.Method("FlipIntro", &FishingDiary::FlipIntro);
        m.Method("ReverseFlipIntro", &FishingDiary::ReverseFlipIntro);
        m.Method("FlipPage", &FishingDiary::FlipPage);
        m.Method("ReverseFlip", &FishingDiary::ReverseFlip);
        m.Method("FillEntries", &FishingDiary::FillEntries);
        m.Method("SwitchPages", &FishingDiary::SwitchPages);
        m.Method("PullFishData", &FishingDiary::PullFishData);
    }

    void OpenBook();
    /// A book not on its first page turns back once first.
    void CloseBook();
    void FlipIntro();
    void ReverseFlipIntro();
    /// Forward; refused (nothing changes) when the next page would hold no fish.
    void FlipPage();
    /// Backward; only from a page above the first.
    void ReverseFlip();
    /// Entry i shows data[currentPage * 3 + i]; past the list's end it shows empty.
    void FillEntries();
    /// Has no effect.
    void SwitchPages() {}
    /// data = one FishData per table row of each spot, in order.
    void PullFishData();

    int currentPage() const { return currentPage_; }
    /// The texts the live picture shows now (title and text of each entry).
    std::vector<std::string> LiveTexts() const;

  private:
    Page* PageAt(int bookPage);
    void SetHeight(const engine::Ref<engine::GameObject>& mesh, float height);
    void Freeze(Page& page);
    engine::Routine RaiseLater(int pageIndex, float height);
    engine::Routine TriggerAtEndOfFrame(int pageIndex, std::string trigger);
    engine::Routine ResetRoutine(int a, int b);

    int currentPage_ = 0;
};
