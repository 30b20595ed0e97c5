/*
 * Keeps one archive receiver alive across scene loads and turns a JSON reply into save text held
 * in memory. The reply is parsed, its shape checked, its characters restored and the result
 * stored. Each failed check returns before cloudData is touched, and gameArchive is the one field
 * filled here.
 */
#include "core/GameArchive.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"

#include <algorithm>

engine::InstanceSlot<GameArchive> GameArchive::instance{"GameArchive"};

NIBU_COMPONENT(GameArchive);

void GameArchive::Awake() {
    // Returning before the claim leaves the slot pointing at the first receiver.
    if (instance != nullptr && instance != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    engine::Object::DontDestroyOnLoad(gameObject());
    instance.Claim(this);
}

void GameArchive::OnDestroy() {
    instance.Release(this);
}

void GameArchive::onCallBack(int type, const std::string& msg) {
    (void)type;
    engine::Log::Info("msg::::::::::" + msg);
    engine::Log::Info("游戏数据" + msg);
    std::string error;
    const std::optional<engine::json::Tree> reply = engine::json::ParseTree(msg, &error);
    if (!reply) {
        engine::Log::Error("GameArchive: the archive reply is not JSON: " + error);
        return;
    }
    // A reply that is not an object is given end(), so one test covers both it and a missing key;
    // end() must be ruled out before is_string() reads the element.
    const auto found = reply->is_object() ? reply->find("gameArchive") : reply->end();
    if (found == reply->end() || !found->is_string()) {
        engine::Log::Error("GameArchive: the archive reply has no text under \"gameArchive\"");
        return;
    }
    const std::string raw = found->get<std::string>();
    std::string archive = raw;
    // For example "ab=cd=" becomes "ab_cd_".
    std::replace(archive.begin(), archive.end(), '=', '_'); // undoes the cloud form of the save
    cloudData.gameArchive = archive;
    engine::Log::Info("存档数据" + raw);
    engine::Log::Info("云存解析数据" + archive);
}

void GameArchive::setGameArchive(const std::string& gameArchiveVersion, const std::string& data) {
    (void)gameArchiveVersion;
    (void)data;
}

void GameArchive::getGameArchive(const std::string& gameArchiveVersion) {
    (void)gameArchiveVersion;
}
