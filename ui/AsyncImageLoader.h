#pragma once
// AsyncImageLoader: fills UI images with the player's saved photos (PNG files in the album folder
// "SaveImage" under the persistent data folder), one file at a time, through a "file://" texture
// request, so that opening the album never stalls a frame. It keeps a table of pending tasks keyed
// by file name, in the order they were asked for, drops tasks whose image has gone or is hidden,
// and pumps the table whenever a load ends. One plain object per process; the album calls it.
//
// The running count counts started loads only: a task replaced or cleared while its load runs
// keeps its place in the count until that load ends, so no two loads ever run at once; a load that
// ends removes its own table entry, never a newer task asking for the same file. Asking for an
// image destroys the textures it shows only when this loader made them.

#include "platform/Ref.h"
#include "platform/Routine.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Behaviour;
class Image;
class Texture;
class TextureRequest;
} // namespace engine

class AsyncImageLoader {
  public:
    /// One pending load: its host, file name (the table key), image, state and actions.
    struct ImageDownloadTask {
        engine::Ref<engine::Behaviour> host; ///< runs the load routine
        std::string imgUrl;                  ///< the file name in cacheDir, also the table key
        engine::Ref<engine::Image> image;    ///< the image to fill
        bool isLoading = false;
        engine::RoutineHandle routine;     ///< the load routine, once started
        std::function<void()> callback;    ///< after a picture is shown (may be empty)
        std::function<void()> errCallback; ///< after a request error (may be empty)
        bool counted = false;              ///< holds a running place until its load ends
    };

    /// The file-name table in insertion order (a replaced name moves to the end).
    using TaskTable = std::vector<std::pair<std::string, std::shared_ptr<ImageDownloadTask>>>;

    static std::string cacheDir;                    ///< persistent data folder + "/SaveImage", set on creation
    static std::atomic<AsyncImageLoader*> instance; ///< the singleton (null until shareInstance)
    static std::mutex _lock;                        ///< guards the singleton's creation
    static std::mutex _lock2;                       ///< guards the running count
    static TaskTable taskDic;                       ///< pending tasks by file name
    static constexpr int maxTask = 1;               ///< loads that may run at once

    /// The singleton, made on first use (sets cacheDir, a zero count and an empty table).
    static AsyncImageLoader& shareInstance();

    /// Queues a load of cacheDir/imgUrl into `image`, run on `host`, replacing any task under the
    /// same name (a load it has running is not stopped), then pumps the queue.
    void loadImageCached(engine::Behaviour* host, const std::string& imgUrl, engine::Image* image,
                         std::function<void()> callback = {}, std::function<void()> errCallback = {});
    /// Removes every task; loads already running go on and fill their images.
    void clearTask();
    /// Drops (and stops) the tasks whose image is gone or not active in the hierarchy.
    void checkLoadVisiable();

    int getCurrentTaskCount() const;
    /// Takes a running place: the new count, or -1 when all maxTask places are taken.
    int addCurrentTaskCount();
    /// Gives a place back (never below 0); returns the count.
    int subCurrentTaskCount();

    /// Pumps the queue when a load ended early since the last pump (the engine calls it at the
    /// start of each frame).
    void pumpIfDue();

    /// The task under a file name, or null.
    static const ImageDownloadTask* FindTask(const std::string& imgUrl);

  private:
    struct RunningPlace;
    AsyncImageLoader() = default;

    void loop();
    void startTask(const std::shared_ptr<ImageDownloadTask>& task);
    /// Removes the table entry when it still holds `task`, then pumps the queue.
    void deleteTask(const std::shared_ptr<ImageDownloadTask>& task);
    engine::Routine LoadFromSD(std::shared_ptr<ImageDownloadTask> task);
    /// Destroys the textures `image` shows that this loader made.
    void releaseLoadedTextures(engine::Image& image);

    /// A load that ended without reaching its last step (its host went, an exception) gives its
    /// place back at once, and the queue moves on at the start of the next frame.
    void loadEndedEarly(const std::shared_ptr<ImageDownloadTask>& task);

    int currentTaskCount = 0;
    bool pumpDue_ = false;
    std::vector<std::weak_ptr<engine::Texture>> madeTextures_; ///< textures this loader made
};
