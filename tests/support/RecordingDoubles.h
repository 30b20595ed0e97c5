#pragma once
// Recording doubles of the game's stand-in components: each derives from the shipped class, counts
// or lists the calls the game makes on it, and then does what the shipped class does. A test puts
// the double where the scene would have the real one (AddComponent<RecordingCarrotFarm>()), and
// the game reaches it through the same fields and instance slots.

#include "economy/CarrotFarm.h"
#include "economy/FertiliserSystem.h"
#include "platform/Ref.h"
#include "services/publisher/NotificationManager.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"
#include "ui/UIIndicator.h"
#include "ui/UIPage.h"
#include "ui/UIWorldItem.h"
#include "world/AddItemTrigger.h"
#include "world/AnimHelper.h"
#include "world/AudioManager.h"
#include "world/InteractItem.h"
#include "world/SimpleAnim.h"

#include <string>
#include <vector>

namespace doubles {

class RecordingCarrotFarm : public CarrotFarm {
  public:
    int collects = 0;      ///< CollectCarrot calls
    int timeUpdates = 0;   ///< UpdateTime calls
    int carrotUpdates = 0; ///< UpdateCarrot calls

    void CollectCarrot() override {
        ++collects;
        CarrotFarm::CollectCarrot();
    }
    void UpdateTime() override {
        ++timeUpdates;
        CarrotFarm::UpdateTime();
    }
    void UpdateCarrot() override {
        ++carrotUpdates;
        CarrotFarm::UpdateCarrot();
    }
};

class RecordingFertiliserSystem : public FertiliserSystem {
  public:
    int refreshes = 0; ///< UpdateFertiliser calls

    void UpdateFertiliser() override {
        ++refreshes;
        FertiliserSystem::UpdateFertiliser();
    }
};

class RecordingUIController : public UIController {
  public:
    int uiUpdates = 0;         ///< UIUpdate calls
    int lateUiUpdates = 0;     ///< LateUIUpdate calls
    int turnOffPagesCalls = 0; ///< TurnOffPages calls

    void UIUpdate() override {
        ++uiUpdates;
        UIController::UIUpdate();
    }
    void LateUIUpdate() override {
        ++lateUiUpdates;
        UIController::LateUIUpdate();
    }
    void TurnOffPages(bool instant, bool onFocus) override {
        ++turnOffPagesCalls;
        UIController::TurnOffPages(instant, onFocus);
    }
};

class RecordingPage : public UIPage {
  public:
    int uiUpdates = 0; ///< UIUpdate calls

    void UIUpdate() override {
        ++uiUpdates;
        UIPage::UIUpdate();
    }
};

class RecordingIndicator : public UIIndicator {
  public:
    int loads = 0;        ///< Load calls
    int unloads = 0;      ///< Unload calls
    int cacheUpdates = 0; ///< UpdateCache calls

    void UpdateCache() override {
        ++cacheUpdates;
        UIIndicator::UpdateCache();
    }
    void Load() override {
        ++loads;
        UIIndicator::Load();
    }
    void Unload() override {
        ++unloads;
        UIIndicator::Unload();
    }
};

class RecordingWorldItem : public UIWorldItem {
  public:
    int positionUpdates = 0;           ///< UpdatePosition calls
    std::vector<std::string> triggers; ///< animator triggers received, in order

    void UpdatePosition() override {
        ++positionUpdates;
        UIWorldItem::UpdatePosition();
    }
    void SetTrigger(const std::string& trigger) override {
        triggers.push_back(trigger);
        UIWorldItem::SetTrigger(trigger);
    }
};

class RecordingCameraManager : public CameraManager {
  public:
    int updates = 0; ///< UpdateCam calls

    void UpdateCam() override {
        ++updates;
        CameraManager::UpdateCam();
    }
};

class RecordingAudioManager : public AudioManager {
  public:
    int updates = 0; ///< AudioUpdate calls

    void AudioUpdate() override {
        ++updates;
        AudioManager::AudioUpdate();
    }
};

class RecordingAnimHelper : public AnimHelper {
  public:
    int sceneDataSteps = 0; ///< UpdateBySceneData calls

    void UpdateBySceneData() override {
        ++sceneDataSteps;
        AnimHelper::UpdateBySceneData();
    }
};

class RecordingNotificationManager : public NotificationManager {
  public:
    int forgotCarrots = 0;      ///< ForgotCarrots calls
    std::vector<int> cancelled; ///< ids passed to Cancel, in order
    int clearedShown = 0;       ///< ClearShown calls

    void ForgotCarrots() override {
        ++forgotCarrots;
        NotificationManager::ForgotCarrots();
    }
    void Cancel(int id) override {
        cancelled.push_back(id);
        NotificationManager::Cancel(id);
    }
    void ClearShown() override {
        ++clearedShown;
        NotificationManager::ClearShown();
    }
    std::vector<bool> switched; ///< EnableAll (true) and CancelAll (false) calls, in order
    void EnableAll() override {
        switched.push_back(true);
        NotificationManager::EnableAll();
    }
    void CancelAll() override {
        switched.push_back(false);
        NotificationManager::CancelAll();
    }
};

class RecordingInteractItem : public InteractItem {
  public:
    int taps = 0; ///< OnTap calls

    void OnTap() override { ++taps; }
};

class RecordingAddItemTrigger : public AddItemTrigger {
  public:
    int pickups = 0; ///< PickUpItem calls

    void PickUpItem() override { ++pickups; }
};

class RecordingSimpleAnim : public SimpleAnim {
  public:
    int steps = 0; ///< RunAnim calls

    void RunAnim() override { ++steps; }
};

class RecordingDialogueManager : public DialogueManager {
  public:
    int conversations = 0;              ///< InitiateConvo calls
    engine::Ref<Dialogue> lastDialogue; ///< the conversation asked for last

    void InitiateConvo(Dialogue* dialogue) override {
        ++conversations;
        lastDialogue = dialogue;
    }
};

} // namespace doubles
