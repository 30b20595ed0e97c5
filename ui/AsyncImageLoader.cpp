/*
 * Loads saved image files from one folder onto UI images, with a limit on how many loads run at
 * once. loadImageCached puts a task in the table, and loop starts waiting tasks in order of
 * request while a running place is free. The load routine waits for the texture, sets the sprite,
 * gives its place back and removes the task, which runs loop again for those still waiting. A
 * routine stopped midway gives its place back through RunningPlace, and the hook at the start of a
 * frame then restarts the queue.
 */
#include "ui/AsyncImageLoader.h"

#include "platform/Component.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Statics.h"
#include "platform/Texture.h"
#include "platform/TextureRequest.h"
#include "platform/UI.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

std::string AsyncImageLoader::cacheDir;
std::atomic<AsyncImageLoader*> AsyncImageLoader::instance{nullptr};
std::mutex AsyncImageLoader::_lock;
std::mutex AsyncImageLoader::_lock2;
AsyncImageLoader::TaskTable AsyncImageLoader::taskDic;

namespace {

[[maybe_unused]] const int kReset = engine::Statics::Register(
    [] {
        // The pointer is cleared before the delete, so a load routine that ends later finds no
        // loader and gives nothing back.
        delete AsyncImageLoader::instance.exchange(nullptr);
        AsyncImageLoader::taskDic.clear();
        AsyncImageLoader::cacheDir.clear();
    },
    "AsyncImageLoader");

[[maybe_unused]] const int kPumpHook = engine::Engine::AddHook(engine::FrameStage::Begin, [] {
    if (AsyncImageLoader* loader = AsyncImageLoader::instance.load()) loader->pumpIfDue();
});

AsyncImageLoader::TaskTable::iterator FindEntry(const std::string& imgUrl) {
    return std::find_if(AsyncImageLoader::taskDic.begin(), AsyncImageLoader::taskDic.end(),
                        [&](const auto& entry) { return entry.first == imgUrl; });
}

// Copies the keys because the loops that use them can erase entries as they go, which would
// invalidate iterators into the table; they look each key up again.
std::vector<std::string> KeysInOrder() {
    std::vector<std::string> keys;
    keys.reserve(AsyncImageLoader::taskDic.size());
    for (const auto& entry : AsyncImageLoader::taskDic)
        keys.push_back(entry.first);
    return keys;
}

/// A name the album folder can hold: no folder part, nothing that leaves the folder.
bool IsPlainFileName(const std::string& name) {
    // The explicit length of 3 keeps the NUL in the set; without it the view would end before that
    // character. Banning both slashes also stops names such as ../a.png.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
}

} // namespace

/// Holds a running place for one load; gives it back however the load routine ends.
struct AsyncImageLoader::RunningPlace {
    std::shared_ptr<ImageDownloadTask> task;
    bool endedNormally = false;

    explicit RunningPlace(std::shared_ptr<ImageDownloadTask> t) : task(std::move(t)) {}
    RunningPlace(const RunningPlace&) = delete;
    RunningPlace& operator=(const RunningPlace&) = delete;
    ~RunningPlace() {
        if (endedNormally) return;
        if (AsyncImageLoader* loader = instance.load()) loader->loadEndedEarly(task);
    }
};

AsyncImageLoader& AsyncImageLoader::shareInstance() {
    if (AsyncImageLoader* existing = instance.load()) return *existing;
    std::lock_guard<std::mutex> guard(_lock);
    if (AsyncImageLoader* existing = instance.load()) return *existing;
    auto* made = new AsyncImageLoader();
    cacheDir = engine::Device::PersistentDataPath() + "/SaveImage";
    made->currentTaskCount = 0;
    taskDic.clear();
    // Stored last, so a thread that takes the fast path above sees a loader whose folder is
    // already set.
    instance.store(made);
    return *made;
}

// Returns null for an unknown name. The pointer stays good while the table or a running routine
// holds the task.
const AsyncImageLoader::ImageDownloadTask* AsyncImageLoader::FindTask(const std::string& imgUrl) {
    auto it = FindEntry(imgUrl);
    return it == taskDic.end() ? nullptr : it->second.get();
}

// A second request for a name replaces the first: a waiting task is dropped without a callback, a
// running one still finishes onto its own image. Tasks whose image is gone or inactive are cleared
// out first, so they do not take places from this one.
void AsyncImageLoader::loadImageCached(engine::Behaviour* host, const std::string& imgUrl, engine::Image* image,
                                       std::function<void()> callback, std::function<void()> errCallback) {
    checkLoadVisiable();
    auto existing = FindEntry(imgUrl);
    if (existing != taskDic.end()) {
        std::shared_ptr<ImageDownloadTask> old = existing->second;
        // Its load, if running, goes on and keeps its running place until it ends.
        taskDic.erase(existing);
        engine::Log::Info("containsKey");
    }
    if (image) releaseLoadedTextures(*image);
    auto task = std::make_shared<ImageDownloadTask>();
    task->host = host;
    task->imgUrl = imgUrl;
    task->image = image;
    task->callback = std::move(callback);
    task->errCallback = std::move(errCallback);
    taskDic.emplace_back(imgUrl, task);
    engine::Log::Info("Imgurl" + imgUrl + "--------------------------");
    loop();
}

// Running loads go on and give back their places; tasks still waiting are dropped without a
// callback.
void AsyncImageLoader::clearTask() {
    taskDic.clear();
}

void AsyncImageLoader::checkLoadVisiable() {
    for (const std::string& key : KeysInOrder()) {
        auto it = FindEntry(key);
        if (it == taskDic.end()) continue;
        std::shared_ptr<ImageDownloadTask> task = it->second;
        engine::Image* image = task->image.Get();
        const bool visible = image && !image->IsPendingDestroy() && image->gameObject().activeInHierarchy();
        if (visible) continue;
        // A routine whose host has gone ended with it.
        if (engine::Behaviour* host = task->host.Get(); host && task->routine.IsRunning()) host->StopRoutine(task->routine);
        deleteTask(task);
    }
}

int AsyncImageLoader::getCurrentTaskCount() const {
    std::lock_guard<std::mutex> guard(_lock2);
    return currentTaskCount;
}

// Test and increment share one lock, so two callers cannot both take the last place. Returns -1
// when full.
int AsyncImageLoader::addCurrentTaskCount() {
    std::lock_guard<std::mutex> guard(_lock2);
    if (currentTaskCount >= maxTask) return -1;
    return ++currentTaskCount;
}

int AsyncImageLoader::subCurrentTaskCount() {
    std::lock_guard<std::mutex> guard(_lock2);
    if (currentTaskCount > 0) --currentTaskCount;
    return currentTaskCount;
}

void AsyncImageLoader::pumpIfDue() {
    if (!pumpDue_) return;
    pumpDue_ = false;
    loop();
}

// Can be entered again from startTask when a task fails to start; that ends because the failed
// task is out of the table before the inner call.
void AsyncImageLoader::loop() {
    pumpDue_ = false;
    engine::Log::Info("AsyncImageLoader loop---------");
    if (taskDic.empty()) {
        engine::Log::Info(std::to_string(taskDic.size()) + "-------------------------------");
        return;
    }
    engine::Log::Info("Else------------------");
    for (const std::string& key : KeysInOrder()) {
        auto it = FindEntry(key);
        if (it == taskDic.end()) continue; // a start before it ended and removed it
        std::shared_ptr<ImageDownloadTask> task = it->second;
        if (task->isLoading) {
            engine::Log::Info("AsyncImageLoader isLoading---------");
            continue;
        }
        const int count = addCurrentTaskCount();
        if (count < 0) {
            engine::Log::Info("AsyncImageLoader wait---------");
            continue;
        }
        engine::Log::Info("AsyncImageLoader doTask--------count=" + std::to_string(count));
        startTask(task);
    }
}

// isLoading tells whether the routine ran: LoadFromSD sets it before its first wait, and
// StartRoutine runs that far before it returns.
void AsyncImageLoader::startTask(const std::shared_ptr<ImageDownloadTask>& task) {
    // There is no collector to ask: textures go when their last holder lets go, and the ones this
    // loader replaced were destroyed when their image was asked for again.
    task->counted = true;
    engine::Behaviour* host = task->host.Get();
    if (host && host->gameObject().activeInHierarchy()) task->routine = host->StartRoutine(LoadFromSD(task));
    if (!task->isLoading) {
        // The routine never ran (no host, or an inactive one): nothing holds the place.
        engine::Log::Warning("AsyncImageLoader: no active host to load " + task->imgUrl + "; the task is dropped");
        task->counted = false;
        subCurrentTaskCount();
        deleteTask(task);
    }
}

void AsyncImageLoader::deleteTask(const std::shared_ptr<ImageDownloadTask>& task) {
    auto it = FindEntry(task->imgUrl);
    // A newer task under the same name is not this one's to remove.
    if (it != taskDic.end() && it->second == task) taskDic.erase(it);
    loop();
}

// Called from RunningPlace's destructor. The counted flag lets a place be given back once,
// whichever path ends the load.
void AsyncImageLoader::loadEndedEarly(const std::shared_ptr<ImageDownloadTask>& task) {
    task->isLoading = false;
    if (task->counted) {
        task->counted = false;
        subCurrentTaskCount();
    }
    auto it = FindEntry(task->imgUrl);
    if (it != taskDic.end() && it->second == task) taskDic.erase(it);
    // This runs while the engine ends routines; starting another one here would be unsafe.
    pumpDue_ = true;
}

// The task is taken by value so that the frame shares ownership; clearTask or a newer request may
// drop the table's copy during the wait.
engine::Routine AsyncImageLoader::LoadFromSD(std::shared_ptr<ImageDownloadTask> task) {
    RunningPlace place(task);
    task->isLoading = true;
    engine::Log::Info("AsyncImageLoader LoadFromSD ---" + task->imgUrl);
    const std::string path = cacheDir + "/" + task->imgUrl;
    std::shared_ptr<engine::TextureRequest> request;
    std::error_code ec;
    if (!IsPlainFileName(task->imgUrl)) {
        engine::Log::Warning("AsyncImageLoader: \"" + task->imgUrl + "\" is not a plain file name in " + cacheDir +
                             "; not loaded");
    } else if (std::filesystem::exists(path, ec)) {
        engine::Log::Info("path exists " + path);
        request = engine::TextureRequest::Get(engine::FileUrl(path));
    }
    // The wait holds a plain pointer (the request lives in this frame). Built with g++ 12, a
    // shared_ptr captured by this co_await's lambda lost a count and freed the request early.
    const engine::TextureRequest* pending = request.get();
    if (pending) {
        co_await engine::WaitUntil([pending] { return pending->isDone(); });
    } else {
        // Waits a frame even with nothing to load; ending inside startTask would leave isLoading
        // false and look like a routine that never ran.
        co_await engine::NextFrame();
    }

    // With a rejected name or a missing file neither callback runs; the same holds when the
    // texture arrives but the image is gone.
    if (request) {
        if (request->HasError()) {
            engine::Log::Error(request->error());
            if (task->errCallback) task->errCallback();
        } else if (engine::Image* image = task->image.Get()) {
            std::shared_ptr<engine::Texture> texture = request->texture();
            // Drops entries whose texture is gone, so the list does not grow with each load. It
            // holds weak pointers and keeps no texture alive.
            madeTextures_.erase(
                std::remove_if(madeTextures_.begin(), madeTextures_.end(), [](const auto& w) { return w.expired(); }),
                madeTextures_.end());
            madeTextures_.push_back(texture);
            image->spriteObject = engine::Sprite::Create(texture);
            request->Dispose();
            // The callback runs while this load still holds its place. If it asks for the same
            // name again, deleteTask below leaves the newer entry alone.
            if (task->callback) task->callback();
        }
    }
    place.endedNormally = true;
    task->isLoading = false;
    if (task->counted) {
        task->counted = false;
        subCurrentTaskCount();
    }
    deleteTask(task);
}

// Destroys just the textures this loader made, matched by address, since others may be in use
// elsewhere. An expired entry locks to null and matches nothing.
void AsyncImageLoader::releaseLoadedTextures(engine::Image& image) {
    for (const std::shared_ptr<engine::Sprite>* sprite : {&image.spriteObject, &image.overrideSprite}) {
        if (!*sprite || !(*sprite)->texture()) continue;
        const engine::Texture* texture = (*sprite)->texture().get();
        const bool ours = std::any_of(madeTextures_.begin(), madeTextures_.end(),
                                      [&](const std::weak_ptr<engine::Texture>& w) { return w.lock().get() == texture; });
        if (ours) (*sprite)->texture()->Destroy();
    }
}
