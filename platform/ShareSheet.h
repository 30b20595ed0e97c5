#pragma once
// The device's share sheet: the game hands it a file with a subject and a text, and the player
// picks where it goes. On a phone the sheet is the operating system's and reports nothing back;
// here a receiver set by the host (or a test) takes each request, and without one the request is
// only logged. Like Device, not reset by Engine::Reset.

#include <functional>
#include <string>

namespace engine {

struct ShareRequest {
    std::string file; ///< full path of the file shared
    std::string subject;
    std::string text;
};

class ShareSheet {
  public:
    using Receiver = std::function<void(const ShareRequest&)>;

    /// Logs the request and passes it to the receiver. Nothing is reported back.
    static void Share(const std::string& file, const std::string& subject, const std::string& text);
    /// Empty removes the receiver.
    static void SetReceiver(Receiver receiver);
};

} // namespace engine
