#pragma once
// Engine messages: a string delivered to a named object's method between frames. The publisher's
// stand-in answers the game this way ("ZelReceive"), and the host's scripts may too.
//
// Send queues; the start of the next Engine::Tick delivers, in sending order, to the first active
// object with that name, calling the method on every component of it whose registered type lists
// it (taking a string, or nothing). No such object, or no component with the method, is a warning,
// not an error: a message without a receiver is dropped. A message sent while messages are being
// delivered waits for the next frame.

#include <cstddef>
#include <string>

namespace engine {

class Messages {
  public:
    static void Send(std::string objectName, std::string method, std::string argument = {});
    /// Delivers everything queued so far (the frame does this at its Begin stage).
    static void DeliverPending();
    static std::size_t pendingCount();
};

} // namespace engine
