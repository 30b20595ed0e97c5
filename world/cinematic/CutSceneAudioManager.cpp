/*
 * Finds sounds by name and plays them in two ways: music swaps the clip on one source, so a new
 * track replaces the last, while effects go to a helper with their own position and volume.
 */
#include "world/cinematic/CutSceneAudioManager.h"

#include "core/TamrinTools.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"

#include <stdexcept>

NIBU_COMPONENT(CutSceneAudioManager);

const CutSceneAudioManager::AudioData& CutSceneAudioManager::Find(const std::string& _name) const {
    // The match is exact, and of two entries with one name the first wins.
    for (const AudioData& entry : sounds)
        if (entry.name == _name) return entry;
    throw std::runtime_error("no such audio: " + _name);
}

void CutSceneAudioManager::SetBGM(const std::string& _name) {
    const AudioData& entry = Find(_name);
    engine::AudioSource* source = music.Get();
    if (!source) throw std::runtime_error("CutSceneAudioManager '" + gameObject().Path() + "': no music source for " + _name);
    source->clip = entry.clip;
    source->Play();
}

void CutSceneAudioManager::PlaySFX(const std::string& _name) {
    const AudioData& entry = Find(_name);
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the effect plays at the world origin.
    const engine::Vector3 at = camera ? camera->gameObject().transform().position() : engine::Vector3{};
    TamrinTools::PlayClipAt(entry.clip, at, entry.volume, false);
}
