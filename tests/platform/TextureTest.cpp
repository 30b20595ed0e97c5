/*
 * Checks textures from creation to screen: size limits, pixel copies, sprite drawing by a camera,
 * screen capture, file addresses and loading from disk. Pixels go in through SetPixel or Fill and
 * are read back with GetPixel, whose row 0 is the bottom, so test positions read like world and UI
 * coordinates. The drawing test renders the camera to its own texture first, then ticks the engine
 * and captures the screen to include the overlay UI. The loading test must tick between asking for
 * a file and checking the result, since requests finish on a later frame.
 */
#include "platform/Texture.h"

#include "Io2dFixture.h"
#include "platform/Png.h"
#include "platform/Sprite.h"
#include "platform/TextureRequest.h"
#include "platform/Time.h"

#include <filesystem>

namespace io2d_test {
namespace {

class TextureTest : public Io2dTest {};

TEST_F(TextureTest, SizesOutsideTheLimitsAreRefused) {
    struct Case {
        int width, height;
        bool ok;
    };
    // The side limit is not the sole one: kMaxSide by kMaxSide is refused although neither side
    // exceeds it. 4096 x 4096, which is 16777216 pixels, passes, while twice that area fails.
    const Case cases[] = {{1, 1, true},
                          {1080, 1920, true},
                          {0, 5, false},
                          {5, -1, false},
                          {Texture::kMaxSide + 1, 1, false},
                          {Texture::kMaxSide, Texture::kMaxSide, false},
                          {4096, 4096, true},
                          {8192, 4096, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        std::string error;
        auto t = Texture::Create(c.width, c.height, "t", &error);
        EXPECT_EQ(t != nullptr, c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("refused"), std::string::npos) << error;
        }
    }
    std::string error;
    // Four RGBA pixels need 2 * 2 * 4 = 16 bytes, so 15 is one short and yields null with the
    // needed size in the error.
    EXPECT_EQ(Texture::FromRgba(2, 2, std::vector<std::uint8_t>(15), "short", &error), nullptr);
    EXPECT_NE(error.find("expected 16"), std::string::npos) << error;
}

TEST_F(TextureTest, PixelsCountFromTheBottomAndReadPixelsClips) {
    auto source = RenderTexture::Create(4, 3, "source");
    // Each pixel stores its own x in red and y in green, so a later colour check tells exactly
    // which source pixel was copied.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            source->SetPixel(x, y, {std::uint8_t(x), std::uint8_t(y), 0, 255});
    // The bottom row is the last in memory.
    EXPECT_EQ(source->rgba()[(2 * 4 + 3) * 4], 3);
    // Byte (2 * 4 + 3) * 4 = 44 starts the pixel at x 3 of the last row in memory; the next byte
    // is its green, which is y 0.
    EXPECT_EQ(source->rgba()[(2 * 4 + 3) * 4 + 1], 0);

    auto part = source->ReadBack(RectInt{2, 1, 5, 5}, "part"); // clipped to 2 x 2
    ASSERT_TRUE(part);
    EXPECT_EQ(part->width(), 2);
    EXPECT_EQ(part->height(), 2);
    EXPECT_EQ(part->name(), "part");
    // The rect's corner becomes the copy's origin: (0, 0) holds source pixel (2, 1), and (1, 1)
    // holds source pixel (3, 2).
    EXPECT_EQ(part->GetPixel(0, 0), (Color32{2, 1, 0, 255}));
    EXPECT_EQ(part->GetPixel(1, 1), (Color32{3, 2, 0, 255}));
    // A rect wholly off the source gives null, not an empty texture.
    EXPECT_EQ(source->ReadBack(RectInt{10, 10, 2, 2}), nullptr);

    auto target = Texture::Create(3, 3);
    // Source columns -1 to 2 aim at target columns 0 to 3. Column 0 has no source and column 3 is
    // off the target, so x 1 and 2 receive source x 0 and 1.
    EXPECT_TRUE(target->ReadPixels(*source, RectInt{-1, 0, 4, 1}, 0, 2)); // the left column is off the source
    EXPECT_EQ(target->GetPixel(0, 2), Color32{}) << "nothing copied where the source had no pixel";
    EXPECT_EQ(target->GetPixel(1, 2), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(target->GetPixel(2, 2), (Color32{1, 0, 0, 255}));
    // The source ends at x 3, so nothing overlaps and the copy reports false.
    EXPECT_FALSE(target->ReadPixels(*source, RectInt{4, 0, 2, 2}));

    auto sprite = Sprite::Create(part);
    // The sprite rests on the copy in part, so destroying the source must leave it whole. The
    // destroyed object itself still answers calls, with zero size, default colours and failed
    // copies.
    source->Destroy();
    EXPECT_TRUE(source->IsDestroyed());
    EXPECT_EQ(source->width(), 0);
    EXPECT_TRUE(source->rgba().empty());
    EXPECT_EQ(source->GetPixel(0, 0), Color32{});
    EXPECT_EQ(source->ReadBack(), nullptr);
    EXPECT_FALSE(target->ReadPixels(*source, RectInt{0, 0, 1, 1}));
    EXPECT_EQ(sprite->rect(), (Rect{0, 0, 2, 2}));
    EXPECT_EQ(sprite->pivot(), Vector2(0.5f, 0.5f));
}

TEST_F(TextureTest, CameraDrawsVisibleSpritesAsTheirBoundsAndColours) {
    Device::SetScreenSize(200, 100);
    Camera& camera = MainCamera(5.f); // 20 x 10 world units, centred on 0, 0
    camera.backgroundColor = Color::blue();
    // This lambda hides the class of the same name for the rest of the test, which is why the
    // class is written engine::Sprite further down.
    auto Sprite = [&](const std::string& name, Vector3 at, Vector3 scale, Color color, int order, int layer = 0) {
        GameObject& go = Place(name, at);
        go.transform().SetLocalScale(scale);
        go.layer = layer;
        auto* r = go.AddComponent<SpriteRenderer>();
        r->sprite = {"Sprites/" + name};
        r->color = color;
        r->sortingOrder = order;
        return r;
    };
    Sprite("Red", {-5.f, 0.f, 0.f}, {2.f, 2.f, 1.f}, Color::red(), 1);
    Sprite("Green", {-4.f, 0.f, 0.f}, {2.f, 2.f, 1.f}, Color::green(), 0); // under Red by sorting order
    Sprite("Hidden", {5.f, 0.f, 0.f}, {2.f, 2.f, 1.f}, Color::white(), 0, 8);
    // Clears bit 8 alone, so objects on layer 8 drop out and the other layers still draw.
    camera.cullingMask = ~(1 << 8);
    SpriteRenderer* half = Sprite("Half", {5.f, 3.f, 0.f}, {2.f, 2.f, 1.f}, Color(1.f, 1.f, 1.f, 0.5f), 0);
    Material::Shared("Materials/Night").color = Color(0.f, 1.f, 1.f, 1.f);
    half->sharedMaterial = {"Materials/Night"};

    camera.targetTexture = RenderTexture::Create(200, 100, "view");
    ASSERT_TRUE(camera.Render());
    const Texture& view = *camera.targetTexture;
    // World x -5 is pixel 50, world y 0 is pixel 50; one unit is 10 pixels.
    EXPECT_EQ(view.GetPixel(45, 50), (Color32{255, 0, 0, 255})) << "Red drawn over Green";
    // Green's centre is at pixel (-4 + 10) * 10 = 60, and Red does not reach as far as 64.
    EXPECT_EQ(view.GetPixel(64, 50), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(view.GetPixel(150, 50), (Color32{0, 0, 255, 255})) << "a layer off the culling mask is not drawn";
    // The material's colour multiplies the renderer's: white at alpha 0.5 becomes (0, 1, 1, 0.5).
    // Over blue, green is 0.5 * 255, rounded to 128, and blue is 0.5 + 0.5, so 255.
    EXPECT_EQ(view.GetPixel(150, 80), (Color32{0, 128, 255, 255})) << "half-transparent cyan over blue";
    EXPECT_EQ(view.GetPixel(5, 5), (Color32{0, 0, 255, 255}));

    // The screen read-back adds the overlay UI, and an image shows its texture's pixels.
    GameObject& canvas = MakeCanvas("Canvas", {200.f, 100.f});
    // The canvas reference equals the screen size, so one unit is one pixel and positions count
    // from the centre at 100, 50.
    Image& box = MakeImage("Box", canvas, {20.f, 20.f}, {-80.f, -30.f}); // pixels 10..30 x 10..30
    box.color = Color::black();
    Image& photo = MakeImage("Photo", canvas, {40.f, 20.f}, {60.f, 30.f}); // pixels 140..180 x 70..90
    // Two pixels stretched over 40 give each one 20 columns: yellow on 140..160 and magenta on
    // 160..180. The checks at 145 and 175 stay clear of the seam.
    auto picture = Texture::Create(2, 1, "picture");
    picture->SetPixel(0, 0, {255, 255, 0, 255});
    picture->SetPixel(1, 0, {255, 0, 255, 255});
    photo.spriteObject = engine::Sprite::Create(picture);
    Engine::Tick(0.02f);
    auto shot = CaptureScreenshotAsTexture("shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 200);
    EXPECT_EQ(shot->height(), 100);
    EXPECT_EQ(shot->GetPixel(20, 20), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot->GetPixel(145, 80), (Color32{255, 255, 0, 255}));
    EXPECT_EQ(shot->GetPixel(175, 80), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(shot->GetPixel(45, 50), (Color32{255, 0, 0, 255}));
    // No tick follows: the next capture already leaves the inactive box out and shows the camera's
    // blue.
    box.gameObject().SetActive(false);
    EXPECT_EQ(CaptureScreenshotAsTexture()->GetPixel(20, 20), (Color32{0, 0, 255, 255}));
}

TEST_F(TextureTest, FileAddressesArePercentEncodedAndDecoded) {
    EXPECT_EQ(FileUrl("/data/SaveImage/2026-03-01 01:05:09.png"), "file:///data/SaveImage/2026-03-01%2001%3A05%3A09.png");
    // A literal percent sign must be encoded too, or decoding would take it for the start of an
    // escape.
    EXPECT_EQ(FileUrl("/a/100%.png"), "file:///a/100%25.png");
    std::string out = "kept";
    // Hex digits are accepted in either case, so %3a and %3A both give a colon.
    EXPECT_TRUE(PercentDecode("/data/2026-03-01%2001%3a05%3A09.png", out));
    EXPECT_EQ(out, "/data/2026-03-01 01:05:09.png");
    out = "kept";
    // A cut-off escape or a digit that is not hex, in either place, fails the whole call and must
    // leave the output untouched.
    for (const char* bad : {"%", "a%2", "%zz", "%2g"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(PercentDecode(bad, out));
        EXPECT_EQ(out, "kept");
    }
    const std::string odd = "/x/é 名前%:?#.png";
    ASSERT_TRUE(PercentDecode(FileUrl(odd).substr(7), out));
    EXPECT_EQ(out, odd);
}

TEST_F(TextureTest, FileRequestsCompleteOnALaterFrameOrFailWithTheFileNamed) {
    const std::filesystem::path folder = DataDir() / "SaveImage";
    std::filesystem::create_directories(folder);
    auto texture = Texture::Create(4, 2);
    texture->Fill({9, 8, 7, 255});
    // The space and colons make the request depend on decoding the address back to the real file
    // name.
    const std::string good = (folder / "2026-03-01 01:05:09.png").string();
    ASSERT_TRUE(Png::SaveFile(*texture, good));
    const std::string broken = (folder / "broken.png").string();
    gametest::WriteBytes(broken, "not a png");

    Engine::Tick(0.02f);
    auto ok = TextureRequest::Get(FileUrl(good));
    auto bad = TextureRequest::Get(FileUrl(broken));
    auto missing = TextureRequest::Get(FileUrl((folder / "gone.png").string()));
    auto web = TextureRequest::Get("https://example.invalid/a.png");
    EXPECT_FALSE(ok->isDone()) << "never within the frame that asked";
    EXPECT_FALSE(web->isDone());
    Engine::Tick(0.02f);
    ASSERT_TRUE(ok->isDone());
    EXPECT_FALSE(ok->HasError()) << ok->error();
    ASSERT_TRUE(ok->texture());
    EXPECT_EQ(ok->texture()->width(), 4);
    EXPECT_EQ(ok->texture()->GetPixel(3, 1), (Color32{9, 8, 7, 255}));
    ASSERT_TRUE(bad->HasError());
    // The message starts with the decoded path, not with the encoded address that was asked for.
    EXPECT_EQ(bad->error(), broken + ": not a PNG file (bad signature)");
    EXPECT_EQ(bad->texture(), nullptr);
    ASSERT_TRUE(missing->HasError());
    EXPECT_NE(missing->error().find("gone.png: cannot read"), std::string::npos) << missing->error();
    ASSERT_TRUE(web->HasError());
    EXPECT_NE(web->error().find("unsupported address"), std::string::npos) << web->error();

    // The texture is shared: Dispose drops the request's reference, and this one keeps the pixels
    // alive.
    auto held = ok->texture();
    ok->Dispose();
    EXPECT_EQ(ok->texture(), nullptr);
    EXPECT_EQ(held->width(), 4) << "a holder keeps its texture after the request lets go";
}

} // namespace
} // namespace io2d_test
