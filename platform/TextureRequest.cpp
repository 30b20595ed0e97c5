/*
 * Queues texture requests and settles them with a texture or an error text. Get builds a request
 * and hands it to the source set by SetSource or, without one, to the file source, which keeps it
 * until the next Begin hook, decodes the address and loads the PNG. The sources live in one
 * function-local static shared by Get, SetSource, the hook and the reset callback. Complete and
 * Fail take effect once; whichever comes first fixes the outcome.
 */
#include "platform/TextureRequest.h"

#include "platform/Engine.h"
#include "platform/Png.h"
#include "platform/Statics.h"
#include "platform/Texture.h"

#include <vector>

namespace engine {

namespace {

/// Serves "file://" addresses one frame later, at the Begin stage, so the caller always sees the
/// request pending for the rest of the frame that started it.
class FileTextureSource : public TextureRequestSource {
  public:
    // The queue holds weak pointers, so a caller that drops its request also cancels the read.
    void Start(const std::shared_ptr<TextureRequest>& request) override { pending_.push_back(request); }

    void ServePending() {
        // Swapping first gives the loop a list of its own; a request started while it runs lands
        // in pending_ and waits for the next call.
        std::vector<std::weak_ptr<TextureRequest>> due;
        due.swap(pending_);
        for (const auto& weak : due) {
            // A request nobody holds any more is not worth the read.
            if (auto request = weak.lock()) Serve(*request);
        }
    }

    void Clear() { pending_.clear(); }

  private:
    static void Serve(TextureRequest& request) {
        constexpr std::string_view kScheme = "file://";
        const std::string& url = request.url();
        if (url.rfind(kScheme, 0) != 0) {
            request.Fail(url + ": unsupported address (expected a file:// address)");
            return;
        }
        std::string path;
        if (!PercentDecode(std::string_view(url).substr(kScheme.size()), path)) {
            request.Fail(url + ": bad percent escape in the path");
            return;
        }
        std::string error;
        auto texture = Png::LoadFile(path, &error);
        if (!texture) {
            request.Fail(error);
            return;
        }
        request.Complete(std::move(texture));
    }

    std::vector<std::weak_ptr<TextureRequest>> pending_;
};

struct Sources {
    std::shared_ptr<FileTextureSource> files = std::make_shared<FileTextureSource>();
    std::shared_ptr<TextureRequestSource> current;
};

// Built on first use, so it is ready for whichever caller comes first, static initialisers
// included.
Sources& S() {
    static Sources s;
    return s;
}

bool Install() {
    Engine::AddHook(FrameStage::Begin, [] { S().files->ServePending(); });
    Statics::Register(
        [] {
            S().files->Clear();
            S().current.reset();
        },
        "TextureRequest");
    return true;
}

[[maybe_unused]] const bool kInstalled = Install();

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::shared_ptr<TextureRequest> TextureRequest::Get(std::string url) {
    auto request = std::make_shared<TextureRequest>(std::move(url));
    Sources& s = S();
    TextureRequestSource& source = s.current ? *s.current : static_cast<TextureRequestSource&>(*s.files);
    source.Start(request);
    return request;
}

void TextureRequest::SetSource(std::shared_ptr<TextureRequestSource> source) {
    S().current = std::move(source);
}

void TextureRequest::Complete(std::shared_ptr<Texture> texture) {
    if (done_) return;
    if (!texture) {
        Fail(url_ + ": no texture delivered");
        return;
    }
    texture_ = std::move(texture);
    done_ = true;
}

void TextureRequest::Fail(std::string error) {
    if (done_) return;
    // HasError tests for a non-empty text, so an empty one is replaced; otherwise a failed request
    // would read as done without an error.
    error_ = error.empty() ? url_ + ": request failed" : std::move(error);
    texture_.reset();
    done_ = true;
}

std::string FileUrl(std::string_view path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "file://";
    out.reserve(out.size() + path.size());
    for (const char ch : path) {
        // Without the unsigned cast a byte above 127 could be negative and index outside kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                           c == '_' || c == '~' || c == '/';
        if (plain) {
            out += ch;
        } else {
            // High four bits first: ':' is 0x3A and becomes "%3A".
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

bool PercentDecode(std::string_view text, std::string& out) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded += text[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2, so 0 + 2 >= 2 refuses it, while "%41" passes
        // and gives 4 * 16 + 1 = 65, an 'A'.
        if (i + 2 >= text.size()) return false;
        const int hi = HexValue(text[i + 1]);
        const int lo = HexValue(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        decoded += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    out = std::move(decoded);
    return true;
}

} // namespace engine
