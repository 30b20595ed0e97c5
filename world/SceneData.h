#pragma once
// The registry of one additively loaded scene (a location, or a subscene of one), on a root object
// of that scene. It lists what the world logic reaches there (sleep times, lights, sky renderers,
// clouds, world-icon markers, scene pages, frame animations, movers, use-item objects), sets the
// day or night look, rolls the scene's sleep times with their seeds, loads the world icons and
// drives the pages and animations each UI tick. Its public operations are also event targets for
// scene content (grant items, set flags, start activities, travel).
//
// One registry is current at a time (the location shown). Every registry ever made current is
// remembered by scene name for the process. A subscene's registry (SubsceneData) never becomes
// current: it joins the current registry's subscenes and is driven through it.

#include "economy/UseItem.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "ui/UIIndicator.h"
#include "ui/UIPage.h"
#include "world/AnimHelper.h"
#include "world/CubicleSleepTime.h"
#include "world/SimpleAnim.h"

#include <string>
#include <vector>

class SubsceneData; // complete wherever the field list is visited (it derives from this class)

class SceneData : public engine::Behaviour {
  public:
    // ---- scene fields ----
    std::vector<engine::Ref<CubicleSleepTime>> sleepTimes;         ///< stored order; the index is part of the seed
    std::vector<engine::Ref<SimpleAnim>> simpleAnims;              ///< stepped every UI tick
    std::vector<engine::Ref<UseItem>> useItems;                    ///< shown only while their item is owned
    std::vector<engine::Ref<engine::GameObject>> lights;           ///< on at night, off by day
    std::vector<engine::Ref<UIIndicator>> uiIndicators;            ///< world-icon markers
    std::vector<engine::Ref<engine::SpriteRenderer>> skyRenderers; ///< show the sky sprite
    std::vector<engine::Ref<UIPage>> extraPages;                   ///< pages living in this scene
    engine::ResourcePath daySkySprite;
    engine::ResourcePath nightSkySprite;
    engine::Ref<engine::GameObject> clouds;                  ///< on by day, off at night; may be absent
    engine::ResourcePath spriteMat;                          ///< scene data only
    std::string sceneName;                                   ///< the engine scene's name: the registry's key
    static engine::Ref<SceneData> currentScene;              ///< the location shown; null before the first
    engine::Ref<engine::Canvas> uiCanvas;                    ///< the scene's own canvas; may be absent
    std::vector<engine::Ref<SubsceneData>> subScenes;        ///< run time: subscene registries that joined
    std::vector<engine::Ref<AnimHelper>> animHelpers;        ///< stepped every UI tick
    static std::vector<engine::Ref<SceneData>> loadedScenes; ///< every registry made current, first of a name kept

    template <class V> void Reflect(V& v) {
        v.Field("sleepTimes", sleepTimes);
        v.Field("simpleAnims", simpleAnims);
        v.Field("useItems", useItems);
        v.Field("lights", lights);
        v.Field("uiIndicators", uiIndicators);
        v.Field("skyRenderers", skyRenderers);
        v.Field("extraPages", extraPages);
        v.Field("daySkySprite", daySkySprite);
        v.Field("nightSkySprite", nightSkySprite);
        v.Field("clouds", clouds);
        v.Field("spriteMat", spriteMat);
        v.Field("sceneName", sceneName);
        v.Field("uiCanvas", uiCanvas);
        v.Field("subScenes", subScenes);
        v.Field("animHelpers", animHelpers);
    }
    // Travel(int, int), AddItemQuantity(int, int) and RemoveItemQuantity(int, int) take two
    // arguments, which an event binding cannot carry: code calls them directly.
    template <class M> static void ReflectMethods(M& m) {
        m.Method("RollSleep", &SceneData::RollSleep);
        m.Method("SaveSleep", &SceneData::SaveSleep);
        m.Method("RemoveSleep", &SceneData::RemoveSleep);
        m.Method("AddItem", &SceneData::AddItem);
        m.Method("AddItem20", &SceneData::AddItem20);
        m.Method("AddItem50", &SceneData::AddItem50);
        m.Method("AddItem100", &SceneData::AddItem100);
        m.Method("AddItemSingleInstance", &SceneData::AddItemSingleInstance);
        m.Method("RemoveItem", &SceneData::RemoveItem);
        m.Method("RemoveItem50", &SceneData::RemoveItem50);
        m.Method("RemoveItem100", &SceneData::RemoveItem100);
        m.Method("SetActivity", &SceneData::SetActivity);
        m.Method("PlaySound", &SceneData::PlaySound);
        m.Method("GoldenHoeCount", &SceneData::GoldenHoeCount);
        m.Method("SaveDiary", &SceneData::SaveDiary);
        m.Method("DisplayDiary", &SceneData::DisplayDiary);
        m.Method("TravelOnBlimp", &SceneData::TravelOnBlimp);
        m.Method("FillFertiliser", &SceneData::FillFertiliser);
        m.Method("EndExploration", &SceneData::EndExploration);
    }

    // ---- registry lookup ----
    /// The first listed registry whose sceneName equals the name (registries since destroyed are
    /// skipped); null when there is none.
    static SceneData* GetScene(const std::string& sceneName);
    /// The registry of the first root object of the scene that carries one; null when none does.
    static SceneData* GetScene(engine::Scene scene);

    // ---- registration and the current registry ----
    /// Unloads the previous current registry (when it is another one), becomes current, and is
    /// listed unless a registry of the same sceneName already is.
    virtual void SetCurrentScene();
    /// Returns the world icons to their pools, this registry's and then every subscene's.
    virtual void Unload();
    /// The set-up pass of a location: current registry, use items, canvas, day or night look, the
    /// seeded sleep-time rolls, the world icons, then each subscene's own pass. Hosted on this
    /// registry (the game manager's sleep-time pass starts it).
    virtual engine::Routine SetTime();

    /// Joins a subscene registry, once.
    void AddSubscene(SubsceneData* subscene);
    /// Unloads and drops the last subscene registry of that name.
    void RemoveSubscene(const std::string& subsceneName);
    /// Binds an icon to every world-icon marker.
    void LoadIndicators();

    // ---- per UI tick ----
    /// Markers, pages, subscenes (recursively), frame animations, movers: one step each.
    void UpdateUI();
    /// Some page of this scene or of a subscene is visible.
    bool PagesActive() const;
    /// Closes the pages (with onFocus only those that close on focus); a subscene's pages all close.
    void ClosePages(bool onFocus);

    // ---- event targets ----
    /// Starts the game manager's sleep-time pass, hosted here.
    void RollSleep();
    void SaveSleep(std::string sleepName);
    void RemoveSleep(std::string sleepName);
    void AddItem(int itemNum);
    void AddItemQuantity(int itemNum, int quantity);
    void AddItem20(int itemNum) { AddItemQuantity(itemNum, 20); }
    void AddItem50(int itemNum) { AddItemQuantity(itemNum, 50); }
    void AddItem100(int itemNum) { AddItemQuantity(itemNum, 100); }
    /// Adds one only when none is owned.
    void AddItemSingleInstance(int itemNum);
    /// Removes one when at least one is owned.
    void RemoveItem(int itemNum);
    /// `itemQuantity` times: removes one when at least one is owned.
    void RemoveItemQuantity(int itemNum, int itemQuantity);
    void RemoveItem50(int itemNum);
    void RemoveItem100(int itemNum);
    /// The activity, with a fade.
    void SetActivity(int activityNum);
    /// By the game manager's cycle: Day starts `activity`; Night starts `nightActivity` when it
    /// is -98 or above, else `activity`; AllDay starts nothing.
    void Travel(int activity, int nightActivity);
    /// A clip once as a two-dimensional sound (by resource path).
    void PlaySound(std::string clip);
    /// One more golden hoe; the thousandth grants item 186 and diary entry 144.
    void GoldenHoeCount();
    /// The diary's unlock and pop-up (DiaryPage::SaveDiary, DiaryPage::ShowNewDiaryEntry).
    void SaveDiary(int diaryNum);
    void DisplayDiary();
    void TravelOnBlimp();
    /// Three fertiliser bags, and the display redrawn.
    void FillFertiliser();
    /// Resets the deep-forest walk and takes away its items.
    void EndExploration();

    // ---- editor-time gatherers: the registry's own scene, inactive objects included ----
    /// Also copies the scene's name into sceneName and names this object "SceneData".
    void GetAllSleepTimes();
    /// The movers, then GetAllSleepTimes.
    void GetAllAnimHelpers();
    void GetAllUseItems();
    void GetAllSimpleAnims();
    /// Objects tagged "Light".
    void GetLights();
    void GetUIIndicators();
    /// The scene's canvas into uiCanvas, then GetUIPages.
    void GetCanvas();
    void GetUIPages();

    /// Night is the hour below 7 or above 18.
    static bool IsNightHour(int hour) { return hour < 7 || hour > 18; }

  private:
    /// Sky sprite, clouds and lights for day or night.
    void SetLook(bool night);
    /// Every object of the registry's own scene, inactive ones included, in hierarchy order.
    std::vector<engine::GameObject*> OwnSceneObjects() const;
    template <class T> std::vector<engine::Ref<T>> GatherOwn() const;
};
