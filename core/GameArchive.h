#pragma once
// The receiver of the publisher's cloud save archive. One lives for the whole run (kept across
// scene loads; a later copy destroys itself). It keeps the last archive text the publisher sent,
// which the save load reads when there is no save file; handing an archive to it does nothing in
// this edition.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Reflect.h"

#include <string>

class GameArchive : public engine::Behaviour {
  public:
    /// What the publisher's archive reply carries; all texts.
    struct CloudData {
        static constexpr engine::RecordInfo kRecord{"GameArchive+CloudData"};
        std::string userId;
        std::string serialNumber;
        std::string gameArchive; ///< the archived save text, "=" turned back into "_"; empty: none
        std::string createTime;
        std::string updateTime;

        template <class V> void Reflect(V& v) {
            v.Field("userId", userId);
            v.Field("serialNumber", serialNumber);
            v.Field("gameArchive", gameArchive);
            v.Field("createTime", createTime);
            v.Field("updateTime", updateTime);
        }
    };

    static engine::InstanceSlot<GameArchive> instance; ///< the first receiver created; null until one wakes

    CloudData cloudData;

    /// Stores an archive reply: a JSON object whose "gameArchive" text is the cloud form of a save.
    /// A reply that is not such an object is logged and leaves the stored archive as it was.
    virtual void onCallBack(int type, const std::string& msg);
    /// Accept their arguments and do nothing in this edition; every save hands its text here.
    void setGameArchive(const std::string& gameArchiveVersion, const std::string& data);
    void getGameArchive(const std::string& gameArchiveVersion);

    void Awake() override;
    void OnDestroy() override;
};
