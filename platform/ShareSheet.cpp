/*
 * Logs each share request, then hands it to a single process-wide receiver, kept in a
 * function-local static that is built on first use.
 */
#include "platform/ShareSheet.h"

#include "platform/Log.h"

#include <utility>

namespace engine {
namespace {

ShareSheet::Receiver& TheReceiver() {
    static ShareSheet::Receiver receiver;
    return receiver;
}

} // namespace

void ShareSheet::Share(const std::string& file, const std::string& subject, const std::string& text) {
    Log::Info("share sheet: " + file + " \"" + subject + "\" \"" + text + "\"");
    // Calling an empty std::function would throw, hence the test.
    if (const Receiver& receiver = TheReceiver()) receiver(ShareRequest{file, subject, text});
}

void ShareSheet::SetReceiver(Receiver receiver) {
    TheReceiver() = std::move(receiver);
}

} // namespace engine
