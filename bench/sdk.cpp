// 10,000 type-14 messages through the SDK receiver (both parses, AdParams, the relay, the log with
// its echo off) against bare ParseTree parses of the same texts, in the same run.

#include "core/GameSetting.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "services/publisher/AdParams.h"
#include "services/publisher/ZelSDKCallback.h"
#include "services/publisher/ZelSDKInterface.h"
#include "services/publisher/ZelSDKManager.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

constexpr int kMessages = 10000;

// The list is built on the first call and kept in a static, so both benchmarks read the same
// strings in the same order.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        for (int i = 0; i < kMessages; ++i) {
            // The msg value is itself JSON with escaped quotes inside the outer object, which is
            // why the receiver needs a second parse. The status suffix cycles from 1 to 7: i = 9
            // gives adCode video9 and adStatus 503.
            out.push_back(R"({"type":14,"msg":"{\"adCode\":\"video)" + std::to_string(i) +
                          R"(\",\"adSource\":\"net\",\"adType\":\"4\",\"adStatus\":\"50)" + std::to_string(1 + i % 7) +
                          R"(\"}"})");
        }
        return out;
    }();
    return texts;
}

void BareParse(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : Texts()) {
            std::string error;
            // The parsed tree is otherwise unused, so this keeps the compiler from dropping the
            // work being timed.
            benchmark::DoNotOptimize(engine::json::ParseTree(text, &error));
        }
    }
}

void Receiver(benchmark::State& state) {
    engine::Log::SetEcho(false);
    GameSetting::OverrideChannel(GameSetting::ChannelType::NoAd);
    ZelSDK::ZelSDKCallback& receiver = ZelSDK::ZelSDKCallback::InitCallback();
    int relayed = 0;
    // The library may call this function several times while choosing an iteration count, so each
    // call installs a handler bound to its own counter.
    ZelSDK::ZelSDKManager::_zelSDKInterface().OnVideoResult = [&relayed](const ZelSDK::AdParams&) { ++relayed; };
    for (auto _ : state) {
        for (const std::string& text : Texts())
            receiver.recieveMessageFromAndroid(text);
    }
    benchmark::DoNotOptimize(relayed);
}

} // namespace

BENCHMARK(BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(Receiver)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
