#pragma once
// The device's share sheet as the host simulates it: each request the game makes (file, subject,
// text, and the file's size when it was asked) is recorded in order; nothing is sent anywhere.
// The `share` root reads the records, the event log notes each new one:
//   share.count                how many requests this run
//   share.last.file|subject|text|size   the newest request (size -1: no such file)
//   share.N.file ...           request N, 1 for the first
//   [event] share FILE (SIZE bytes) "SUBJECT" "TEXT"

#include "host/Host.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace host {

class ShareSheetPeer {
  public:
    struct Request {
        std::uint64_t number = 0; ///< 1 for the first request of the run
        std::string file;
        std::string subject;
        std::string text;
        long long size = -1; ///< the file's bytes when it was shared; -1 when there was no file
    };

    /// The recorder the host installs as engine::ShareSheet's receiver.
    static ShareSheetPeer& Instance();
    /// Becomes the share sheet's receiver, with no requests recorded.
    void Install();
    const std::deque<Request>& Requests() const { return requests_; }
    static constexpr std::size_t kKept = 256;

  private:
    std::deque<Request> requests_;
    std::uint64_t count_ = 0;
};

/// The `share` root (see the banner).
Root ShareRoot();
/// Installs the recorder at each host start and notes each request.
EventWatch ShareSheetWatch();

} // namespace host
