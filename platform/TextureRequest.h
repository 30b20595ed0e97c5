#pragma once
// Texture requests: a picture asked for by address, delivered on a later frame. The engine's own
// source serves "file://" addresses: the path after the scheme is percent-decoded (FileUrl encodes
// one, since photo names hold blanks and colons), and at the Begin stage of the next frame the file
// is read and decoded as a PNG; the request then holds the texture, or an error text naming the
// file. Other schemes fail the same way with an error. The host and tests may put another source
// behind the same call (SetSource), for instance one that answers only when told to.
//
// A routine waits for one with `co_await engine::WaitUntil([r] { return r->isDone(); })`.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Texture;
class TextureRequest;

/// What serves texture requests. Start is called once per request, inside TextureRequest::Get;
/// the source completes or fails the request then or on any later frame.
class TextureRequestSource {
  public:
    virtual ~TextureRequestSource() = default;
    virtual void Start(const std::shared_ptr<TextureRequest>& request) = 0;
};

class TextureRequest {
  public:
    /// Starts a request for `url` through the current source.
    static std::shared_ptr<TextureRequest> Get(std::string url);

    /// The source behind Get; null restores the engine's file source. Engine::Reset restores it too.
    static void SetSource(std::shared_ptr<TextureRequestSource> source);

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    /// Done with an error; `error()` then says what went wrong.
    bool HasError() const { return done_ && !error_.empty(); }
    const std::string& error() const { return error_; }
    /// The delivered texture: null until done, and after an error or Dispose.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Drops the request's hold on its texture (holders made from it keep theirs).
    void Dispose() { texture_.reset(); }

    // for sources
    /// Completes the request with a texture (ignored when already done; a null texture fails it).
    void Complete(std::shared_ptr<Texture> texture);
    /// Fails the request with an error text (ignored when already done; an empty text is given one).
    void Fail(std::string error);

    explicit TextureRequest(std::string url) : url_(std::move(url)) {}

  private:
    std::string url_;
    std::string error_;
    std::shared_ptr<Texture> texture_;
    bool done_ = false;
};

/// "file://" + the path percent-encoded: every byte but letters, digits, "-._~/" becomes %XX.
std::string FileUrl(std::string_view path);
/// `text` with every %XX decoded into `out`; false (out unchanged) for a "%" not followed by two
/// hex digits.
bool PercentDecode(std::string_view text, std::string& out);

} // namespace engine
