// The back end that talks to the Java side: what each request sends, the pay check, the getters
// and the failures the back end catches.

#include "SdkFixture.h"
#include "services/publisher/AdParams.h"
#include "services/publisher/SendAndroid.h"
#include "services/publisher/ZelSDKInterfaceAndroid.h"

#include <functional>
#include <stdexcept>

namespace {

using sdktest::SdkFixture;
using ZelSDK::ZelSDKInterface;

// The tests call a ZelSDKInterfaceAndroid, directly or through the facade, and read what the
// fixture's peer recorded in the role of the Java side. A request arrives there as one code with a
// text body, so a refused or malformed request shows as an unchanged message count. Getters are
// separate named calls whose answers the peer can script. FailNext makes the next call of one
// member fail, which lets a test follow a failure and then the recovery on the same back end.
class OutgoingMessagesTest : public SdkFixture {};

TEST_F(OutgoingMessagesTest, EveryRequestSendsItsCodeAndBody) {
    ZelSDK::ZELPayParams order;
    order.productId = "636801";
    order.productName = "Carrots";
    order.productDesc = "A sack";
    order.price = 0; // the price is not checked: an order of price 0 goes out

    ZelSDK::ZELUserExtraData role;
    role.roleID = "7";
    // This value does not fit in 32 bits, so the submitExtraData case also shows that the time is
    // sent whole.
    role.roleCreateTime = 1700000000000;

    struct Case {
        const char* what;
        std::function<void(ZelSDKInterface&)> request;
        int code;
        std::string body;
    };
    // Bodies are compared as exact text, so key order and number format count. Unset order and
    // role fields go out as null or 0 and are not left out. Event data is nested as an object with
    // its keys in the given order, "z" before "a", while null and empty data both drop the "data"
    // key. An archive's two parts are joined by an underscore: "2" and "a_b" give "2_a_b". The
    // floats 0.1f and -2.f appear as 0.1 and -2.0.
    const Case cases[] = {
        {"Login", [](ZelSDKInterface& b) { b.Login(); }, 1, ""},
        {"Pay", [&](ZelSDKInterface& b) { b.Pay(&order); }, 2,
         R"({"productId":"636801","productName":"Carrots","productDesc":"A sack","price":0,"extension":null,"buyNum":0,)"
         R"("coinNum":0,"serverId":null,"serverName":null,"roleId":null,"roleName":null,"roleLevel":0,"vip":null,"orderId":null})"},
        {"ShowInters", [](ZelSDKInterface& b) { b.ShowInters(); }, 3, ""},
        {"ShowBanner", [](ZelSDKInterface& b) { b.ShowBanner("top_1"); }, 4, "top_1"},
        {"ShowReward", [](ZelSDKInterface& b) { b.ShowReward(); }, 5, ""},
        {"Gift", [](ZelSDKInterface& b) { b.Gift("ABCD1234"); }, 6, "ABCD1234"},
        {"SetPropDeliveredComplete", [](ZelSDKInterface& b) { b.SetPropDeliveredComplete("order-9"); }, 7, "order-9"},
        {"Exit", [](ZelSDKInterface& b) { b.Exit(); }, 8, ""},
        {"ShowSplash", [](ZelSDKInterface& b) { b.ShowSplash(); }, 11, ""},
        {"getGameObbRes", [](ZelSDKInterface& b) { b.getGameObbRes("v3"); }, 12, "v3"},
        {"Openforum", [](ZelSDKInterface& b) { b.Openforum(); }, 13, ""},
        {"HideBanner", [](ZelSDKInterface& b) { b.HideBanner(); }, 14, ""},
        {"hideBigNative", [](ZelSDKInterface& b) { b.hideBigNative(); }, 16, ""},
        {"OpenMoreGame", [](ZelSDKInterface& b) { b.OpenMoreGame(); }, 18, ""},
        {"showBigNative", [](ZelSDKInterface& b) { b.showBigNative(); }, 19, ""},
        {"UmCustomEvent null data", [](ZelSDKInterface& b) { b.UmCustomEvent("start", std::nullopt); }, 20,
         R"({"eventId":"start"})"},
        {"UmCustomEvent empty data", [](ZelSDKInterface& b) { b.UmCustomEvent("start", ""); }, 20, R"({"eventId":"start"})"},
        {"UmCustomEvent with data", [](ZelSDKInterface& b) { b.UmCustomEvent("buy", R"({"z":1,"a":"x"})"); }, 20,
         R"({"eventId":"buy","data":{"z":1,"a":"x"}})"},
        {"switchAccount", [](ZelSDKInterface& b) { b.switchAccount(); }, 22, ""},
        {"Logout", [](ZelSDKInterface& b) { b.Logout(); }, 23, ""},
        {"UmRegisterEvent", [](ZelSDKInterface& b) { b.UmRegisterEvent("level_up"); }, 24, "level_up"},
        {"setGameArchive", [](ZelSDKInterface& b) { b.setGameArchive("2", "a_b"); }, 25, "2_a_b"},
        {"getGameArchive", [](ZelSDKInterface& b) { b.getGameArchive("1"); }, 26, "1"},
        {"setVibrator", [](ZelSDKInterface& b) { b.setVibrator(500); }, 28, "500"},
        {"getBlockedWords", [](ZelSDKInterface& b) { b.getBlockedWords("hello"); }, 30, "hello"},
        {"ClearGameArchive", [](ZelSDKInterface& b) { b.ClearGameArchive("1"); }, 31, "1"},
        {"ShowHiddenVideo", [](ZelSDKInterface& b) { b.ShowHiddenVideo(); }, 32, ""},
        {"ShowFloatIcon", [](ZelSDKInterface& b) { b.ShowFloatIcon(0.1f, -2.f); }, 34, R"({"PosX":0.1,"PosY":-2.0})"},
        {"HideFloatIcon", [](ZelSDKInterface& b) { b.HideFloatIcon(); }, 35, ""},
        {"CentermutualPush", [](ZelSDKInterface& b) { b.CentermutualPush(3); }, 37, "3"},
        {"setUserProperty", [](ZelSDKInterface& b) { b.setUserProperty("vip=1"); }, 38, "vip=1"},
        {"submitExtraData", [&](ZelSDKInterface& b) { b.submitExtraData(role); }, 39,
         R"({"dataType":0,"roleID":"7","roleName":null,"roleLevel":null,"serverID":0,"serverName":null,"moneyNum":0,)"
         R"("roleCreateTime":1700000000000,"roleLevelUpTime":0,"vip":null,"roleGender":0,"professionID":null,)"
         R"("professionName":null,"power":null,"partyID":null,"partyName":null})"},
        {"showProtocol", [](ZelSDKInterface& b) { b.showProtocol(); }, 40, ""},
        {"showUserAgreement", [](ZelSDKInterface& b) { b.showUserAgreement(); }, 41, ""},
        {"ShowNativeLucency", [](ZelSDKInterface& b) { b.ShowNativeLucency(3.f, 4.5f); }, 42, R"({"PosX":3.0,"PosY":4.5})"},
        {"HideNativeLucency", [](ZelSDKInterface& b) { b.HideNativeLucency(); }, 43, ""},
    };
    ZelSDK::ZelSDKInterfaceAndroid backEnd;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One back end serves all the cases and the peer's count keeps growing, so each case
        // measures from its own start.
        const std::uint64_t before = Peer().MessageCount();
        c.request(backEnd);
        // Requires exactly one new message and stops the test otherwise, because the next lines
        // dereference the last message.
        ASSERT_EQ(Peer().MessageCount(), before + 1);
        EXPECT_EQ(Peer().LastMessage()->code, c.code);
        EXPECT_EQ(Peer().LastMessage()->msg, c.body);
    }
}

TEST_F(OutgoingMessagesTest, TheOperationsWithoutAMessageSendNothing) {
    ZelSDK::ZelSDKInterfaceAndroid backEnd;
    backEnd.ShowAchievementUI();
    backEnd.SetAchievementProgress("a", 1.f);
    backEnd.ShowLeaderboards();
    backEnd.Rate("app");
    // The callback is empty, so this test says nothing about whether it is called; only the
    // absence of messages is checked.
    backEnd.CreateShortcut([](bool) {});
    backEnd.hideGridGame(1);
    EXPECT_EQ(Peer().MessageCount(), 0u);
}

TEST_F(OutgoingMessagesTest, EventDataThatIsNotJsonFailsBeforeAnythingIsSent) {
    ZelSDK::ZelSDKInterfaceAndroid backEnd;
    // The parse error travels to the caller as an exception, unlike a refused order, which is
    // reported through OnPayResult.
    EXPECT_THROW(backEnd.UmCustomEvent("buy", "{not json"), std::invalid_argument);
    EXPECT_EQ(Peer().MessageCount(), 0u);
}

TEST_F(OutgoingMessagesTest, ARefusedOrderIsReportedOnceAndNotSent) {
    struct Case {
        const char* what;
        ZelSDK::NullableText id, name, desc;
        const char* firstLog;
    };
    // Each case spoils one field and leaves the other two filled, so the first log line can be
    // tied to that field. Null and empty both occur, as either one counts as missing.
    const Case cases[] = {
        {"no product id", std::nullopt, "n", "d", "支付失败，产品id为空"},
        {"empty product name", "636801", "", "d", "支付失败，产品名称为空"},
        {"no description", "636801", "n", std::nullopt, "支付失败，产品描述为空"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new back end for each case keeps the handler, which holds a reference to this pass's
        // reports, from outliving them.
        ZelSDK::ZelSDKInterfaceAndroid backEnd;
        std::vector<std::string> reports;
        backEnd.OnPayResult = [&](int code, const std::string& product, const std::string& order) {
            reports.push_back(std::to_string(code) + " " + product + " " + order);
        };
        ZelSDK::ZELPayParams order;
        order.productId = c.id;
        order.productName = c.name;
        order.productDesc = c.desc;
        // A refused order has no order id to report, so the extension is expected in that place.
        order.extension = "ext-1";
        const std::uint64_t sentBefore = Peer().MessageCount();
        engine::LogCapture log;
        backEnd.Pay(&order);
        // The report is code 1, the product id or an empty text, then the extension. The case
        // without an id therefore gives "1  ext-1" with two spaces. Comparing the whole vector
        // also proves that there was a single report.
        EXPECT_EQ(reports, std::vector<std::string>{"1 " + c.id.value_or("") + " ext-1"});
        EXPECT_TRUE(log.Contains(c.firstLog));
        EXPECT_TRUE(log.Contains("支付失败，请检查必传参数是否正确"));
        EXPECT_EQ(Peer().MessageCount(), sentBefore);
    }

    ZelSDK::ZelSDKInterfaceAndroid backEnd;
    std::vector<std::string> reports;
    backEnd.OnPayResult = [&](int code, const std::string& product, const std::string& order) {
        reports.push_back(std::to_string(code) + " " + product + " " + order);
    };
    engine::LogCapture log;
    backEnd.Pay(nullptr);
    // With no order object there is neither an id nor an extension to pass on, so both texts after
    // the code are empty.
    EXPECT_EQ(reports, std::vector<std::string>{"1  "});
    EXPECT_TRUE(log.Contains("支付失败，支付的信息 ZELPayParams 为空"));
    EXPECT_EQ(Peer().MessageCount(), 0u);
}

TEST_F(OutgoingMessagesTest, GettersAskTheActivityAndAFailedCallReadsAsNothing) {
    ZelSDK::ZelSDKInterfaceAndroid backEnd;
    std::string error;
    EXPECT_TRUE(backEnd.getVideoFlag()); // the peer's default
    // The flag is true by default, so scripting it to false proves that the back end reads the
    // peer's answer.
    ASSERT_TRUE(Peer().SetGetter("getVideoFlag", "false", error)) << error;
    ASSERT_TRUE(Peer().SetGetter("requestChannelValue", "12", error)) << error;
    // The time is wider than 32 bits and must come back unshortened.
    ASSERT_TRUE(Peer().SetGetter("getNewTime", "1767225600000", error)) << error;
    EXPECT_FALSE(backEnd.getVideoFlag());
    EXPECT_EQ(backEnd.requestChannelValue(), 12);
    EXPECT_EQ(backEnd.getNewTime(), 1767225600000);
    EXPECT_EQ(Peer().Calls().back().call.member, "getNewTime");

    // The three failures are set up together but belong to different members, so each waits for
    // its own call. The last is the member that carries messages, and Login uses it up.
    Peer().FailNext("getIntersFlag");
    Peer().FailNext("requestChannelValue");
    Peer().FailNext("ReciveMessageFromOrvex");
    engine::LogCapture log;
    // A failed call gives false or 0, which a caller cannot tell from a real answer of that value;
    // only the error log shows the difference.
    EXPECT_FALSE(backEnd.getIntersFlag());
    EXPECT_EQ(backEnd.requestChannelValue(), 0);
    backEnd.Login(); // the failed message is logged; nothing else happens
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "getIntersFlag failed"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "message 1 failed"));
    // The peer does not count a message whose call failed, so the total is still zero here.
    EXPECT_EQ(Peer().MessageCount(), 0u);
    // Each failure was for one call only.
    EXPECT_TRUE(backEnd.getIntersFlag());
    backEnd.Login();
    // Code 1, a space and an empty body: only the second Login got through.
    EXPECT_EQ(Sent(), std::vector<std::string>{"1 "});
}

TEST_F(OutgoingMessagesTest, AFailedGetterMakesTheAdvertUnavailableToTheFacade) {
    // The back end turns this failure into false, and the facade takes that as no advert being
    // ready. It runs the failed callback and sends no show request.
    Peer().FailNext("getIntersFlag");
    std::vector<std::string> seen;
    engine::LogCapture log;
    Sdk().ShowInters([&] { seen.push_back("closed"); }, [&] { seen.push_back("shown"); }, [&] { seen.push_back("failed"); });
    EXPECT_EQ(seen, std::vector<std::string>{"failed"});
    EXPECT_TRUE(Sent().empty());
}

TEST_F(OutgoingMessagesTest, TheActivityIsReadAtConstructionWithoutACatch) {
    Peer().FailNext("currentActivity");
    // Construction has no fallback value to return as a getter does, so the exception reaches
    // whoever makes the back end.
    EXPECT_THROW(ZelSDK::ZelSDKInterfaceAndroid(), engine::AndroidJavaException);
    // The facade's first access meets the same failure; the next access makes the back end.
    Peer().FailNext("currentActivity");
    EXPECT_THROW(BackEnd(), engine::AndroidJavaException);
    // The failed attempt must leave no half-made interface behind, or the next access would not
    // try again. FailNext covered one call only, so that next access succeeds.
    EXPECT_EQ(ZelSDK::ZelSDKManager::ExistingInterface(), nullptr);
    EXPECT_STREQ(BackEnd().Name(), "ZelSDKInterfaceAndroid");
}

TEST_F(OutgoingMessagesTest, WithoutAJavaSideTheBackEndCannotBeMade) {
    // The fixture's TearDown uninstalls the peer once more, so Uninstall has to accept a second
    // call.
    Peer().Uninstall();
    EXPECT_THROW(ZelSDK::ZelSDKInterfaceAndroid(), engine::AndroidJavaException);
}

} // namespace
