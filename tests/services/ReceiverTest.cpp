// The receiver on "ZelReceive": each text the SDK may send, relayed to its handler or dropped with
// one error log naming the broken rule; a dropped message leaves the receiver ready for the next.

#include "SdkFixture.h"
#include "services/publisher/AdParams.h"
#include "services/publisher/ZelSDKCallback.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using sdktest::SdkFixture;
using ZelSDK::AdParams;
using ZelSDK::ZELPayParams;
using ZelSDK::ZelSDKCallback;
using ZelSDK::ZelSDKManager;

// SetUp fills the back end's handler slots with lambdas that each append one line to `relayed`. A
// test passes raw JSON to the receiver, which parses it, logs it and calls the matching handler,
// and then compares the recorded lines with the captured log. The last test goes through the
// facade's pay and reward calls instead and watches their callbacks. In the recorded lines this
// helper puts text in quotes and leaves null bare, so an empty text and a missing one stay
// distinct.
std::string Text(const std::optional<std::string>& text) {
    return text ? "'" + *text + "'" : "null";
}

class ReceiverTest : public SdkFixture {
  protected:
    void SetUp() override {
        // The base class installs the peer and selects Android; without an installed peer, making
        // the back end throws.
        SdkFixture::SetUp();
        Sdk(); // the facade and the receiver, on the Android back end
        ZelSDK::ZelSDKInterface& b = BackEnd();
        b.OnInitSDKSuccessful = [this] { relayed.push_back("init ok"); };
        b.OnInitSDKFail = [this] { relayed.push_back("init fail"); };
        b.OnLoginSuccess = [this] {
            // The flag is read while the handler runs, so the recorded line shows whether the
            // receiver had already changed IsLogin before the call.
            relayed.push_back(std::string("login, logged in ") + (ZelSDKManager::IsLogin ? "yes" : "no"));
        };
        b.OnLoginFail = [this] { relayed.push_back("login fail"); };
        b.OnLoginOut = [this] { relayed.push_back(std::string("logout, logged in ") + (ZelSDKManager::IsLogin ? "yes" : "no")); };
        b.OnSwitchAccount = [this] { relayed.push_back("switch"); };
        b.OnPayResult = [this](int code, const std::string& product, const std::string& order) {
            relayed.push_back("pay " + std::to_string(code) + " " + product + " " + order);
        };
        b.OnRedeemResult = [this](int number, const std::string& type, const std::string& msg) {
            relayed.push_back("redeem " + std::to_string(number) + " " + type + " " + msg);
        };
        b.OnResourceResult = [this](const std::string& msg) { relayed.push_back("resource " + msg); };
        b.OnGameArchiveResult = [this](const std::string& msg) { relayed.push_back("archive " + msg); };
        b.OnBlockedWordsResult = [this](bool ok, bool contains) {
            relayed.push_back(std::string("blocked ") + (ok ? "true " : "false ") + (contains ? "true" : "false"));
        };
        b.OnRewardVideo = [this](const std::string& code) { relayed.push_back("video " + code); };
        // The index is the advert kind used in the message's "adType". Kinds start at 1, so entry
        // 0 is only a filler.
        const char* kinds[] = {"", "splash", "banner", "inters", "video", "native", "float", "lucency"};
        auto ad = [this, kinds](int kind) {
            // The handler outlives SetUp, so it captures the kind and the array of names by value.
            // The label comes from the slot and adType from the message, so an answer sent to the
            // wrong slot would show a pair that does not match.
            return [this, kind, kinds](const AdParams& p) {
                relayed.push_back(std::string(kinds[kind]) + " " + Text(p.platform) + " " + Text(p.adCode) + " " +
                                  Text(p.adSource) + " " + std::to_string(p.adType) + " " + std::to_string(p.adStatus) + " " +
                                  Text(p.error));
            };
        };
        b.OnSplashResult = ad(1);
        b.OnBannerResult = ad(2);
        b.OnIntersResult = ad(3);
        b.OnVideoResult = ad(4);
        b.OnNativeResult = ad(5);
        b.OnFloatIconResult = ad(6);
        b.OnNativeLucencyResult = ad(7);
    }

    static void Send(const std::string& text) { ZelSDKCallback::InitCallback().recieveMessageFromAndroid(text); }

    std::vector<std::string> relayed;
};

TEST_F(ReceiverTest, EachTypeReachesItsHandlerAfterItsLogLine) {
    struct Case {
        const char* text;
        const char* relay; // "" when the type relays nothing
        const char* logLine;
    };
    // "type", "payResult", "adType" and "adStatus" are accepted as a number or as a text of
    // digits. The pay, redeem and advert bodies are JSON inside a text, hence the escaped quotes.
    // For type 14 the "adType" picks the handler: 4 goes to video, 7 to lucency, and 9 has none.
    // An empty "adCode" or "error" is relayed as null, but an empty "adSource" stays empty. Types
    // 4, 11 and 99 are logged and relay nothing, which is not an error.
    const Case cases[] = {
        {R"({"type":0,"msg":""})", "init ok", "回调  type0  msg:"},
        {R"({"type":1,"msg":""})", "init fail", "回调  type1  msg:"},
        {R"({"type":2,"msg":""})", "login, logged in yes", "回调  type2  msg:"},
        {R"({"type":3,"msg":"denied"})", "login fail", "回调  type3  msg:denied"},
        {R"({"type":4,"msg":""})", "", "回调  type4  msg:"},
        {R"({"type":"7","msg":"1"})", "video 1", "回调  type7  msg:1"},
        {R"({"type":7,"msg":"0"})", "video 0", "回调  type7  msg:0"},
        {R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"636801\",\"orderId\":\"A1\"}"})", "pay 0 636801 A1",
         "回调  type5"},
        {R"({"type":5,"msg":"{\"payResult\":0,\"productId\":\"636801\",\"orderId\":\"A1\"}"})", "pay 0 636801 A1", "回调  type5"},
        {R"({"type":6,"msg":"{\"propNumber\":5,\"propType\":\"carrot\",\"msg\":\"ok\"}"})", "redeem 5 carrot ok", "回调  type6"},
        {R"({"type":8,"msg":"obb"})", "resource obb", "回调  type8  msg:obb"},
        {R"({"type":9,"msg":""})", "logout, logged in no", "回调  type9  msg:"},
        {R"({"type":10,"msg":""})", "switch", "回调  type10  msg:"},
        {R"({"type":11,"msg":""})", "", "回调  type11  msg:"},
        {R"({"type":12,"msg":"save"})", "archive save", "msg::::::::::存档save"},
        {R"({"type":13,"msg":"true_false"})", "blocked true false", "回调  type13  msg:true_false"},
        {R"({"type":13,"msg":"TRUE_FALSE"})", "blocked true false", "回调  type13  msg:TRUE_FALSE"},
        {R"({"type":14,"msg":"{\"adCode\":\"v1\",\"adSource\":\"net\",\"adType\":\"4\",\"adStatus\":\"505\",\"error\":\"e\"}"})",
         "video 'android' 'v1' 'net' 4 505 'e'", "回调  type14"},
        {R"({"type":14,"msg":"{\"adSource\":\"\",\"adType\":7,\"adStatus\":501}"})", "lucency 'android' null '' 7 501 null",
         "回调  type14"},
        {R"({"type":14,"msg":"{\"adCode\":\"\",\"adType\":1,\"adStatus\":507,\"error\":\"\"}"})",
         "splash 'android' null null 1 507 null", "回调  type14"},
        {R"({"type":14,"msg":"{\"adType\":9,\"adStatus\":501}"})", "", "回调  type14"},
        {R"({"type":99,"msg":""})", "", "回调  type99  msg:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        relayed.clear();
        // IsLogin is static and would carry over between cases. Starting from false makes the
        // login case prove that the receiver sets it.
        ZelSDKManager::IsLogin = false;
        engine::LogCapture log;
        Send(c.text);
        // Contains looks for a part of the line, so the cases with a nested body give only its
        // beginning.
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.logLine));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
        // Comparing whole vectors catches a second relay as well as a missing one; an empty relay
        // text stands for no call at all.
        EXPECT_EQ(relayed, std::string(c.relay).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.relay});
    }
}

TEST_F(ReceiverTest, AMessageBreakingARuleIsDroppedWithOneLineAndTheNextOneWorks) {
    struct Case {
        std::string text;
        const char* rule;
    };
    // The text is well formed and has the same shape as a short one that is relayed, but its "msg"
    // alone is 1,048,576 characters. It is expected to be dropped for its length, under the same
    // rule as text that does not parse.
    const std::string huge = "{\"type\":7,\"msg\":\"" + std::string(std::size_t{1} << 20, '1') + "\"}";
    // Numbers are checked strictly, with no rounding or wrapping. 4294967298 is 2^32 + 2 and would
    // turn into type 2, a login, if it were cut to 32 bits. 2.0 and 5.05e2 are refused although
    // their values are whole, and "7 " fails for its trailing space. "propNumber" is stricter than
    // "payResult": it must be a JSON integer, so the text "5" is refused.
    const Case cases[] = {
        {"not json", "the message is not JSON"},
        {"", "the message is not JSON"},
        {"[7,\"1\"]", "the message is not a JSON object"},
        {R"({"msg":"1"})", "the message has no \"type\""},
        {R"({"type":7})", "the message has no \"msg\""},
        {R"({"type":"2.0","msg":""})", "the message \"type\" is not a 32-bit integer"},
        {R"({"type":2.0,"msg":""})", "the message \"type\" is not a 32-bit integer"},
        {R"({"type":4294967298,"msg":""})", "the message \"type\" is not a 32-bit integer"},
        {R"({"type":"99999999999999999999","msg":""})", "the message \"type\" is not a 32-bit integer"},
        {R"({"type":"7 ","msg":"1"})", "the message \"type\" is not a 32-bit integer"},
        {R"({"type":null,"msg":""})", "the message \"type\" is not a 32-bit integer"},
        {R"({"type":5,"msg":{"payResult":"0","productId":"636801","orderId":"A1"}})", "the message's \"msg\" is not a text"},
        {R"({"type":5,"msg":"{\"payResult\":\"ok\",\"productId\":\"636801\",\"orderId\":\"A1\"}"})",
         "the pay body \"payResult\" is not a 32-bit integer"},
        {R"({"type":5,"msg":"{\"productId\":\"636801\",\"orderId\":\"A1\"}"})", "the pay body has no \"payResult\""},
        {R"({"type":5,"msg":"{\"payResult\":0,\"orderId\":\"A1\"}"})", "the pay body has no \"productId\""},
        {R"({"type":5,"msg":"paid"})", "the pay body is not JSON"},
        {R"({"type":6,"msg":"{\"propNumber\":\"5\",\"propType\":\"carrot\",\"msg\":\"ok\"}"})",
         "the redeem body's \"propNumber\" is not a JSON integer"},
        {R"({"type":6,"msg":"{\"propNumber\":5.5,\"propType\":\"carrot\",\"msg\":\"ok\"}"})",
         "the redeem body's \"propNumber\" is not a JSON integer"},
        {R"({"type":13,"msg":"true"})", "the blocked-word answer is not two flags"},
        {R"({"type":13,"msg":"yes_no"})", "the blocked-word answer is not two flags"},
        {R"({"type":14,"msg":"{\"adType\":\"video\",\"adStatus\":505}"})", "the advert body \"adType\" is not a 32-bit integer"},
        {R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":5.05e2}"})", "the advert body \"adStatus\" is not a 32-bit integer"},
        {R"({"type":14,"msg":"[4,505]"})", "the advert body is not a JSON object"},
        {huge, "the message is not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        relayed.clear();
        {
            // The capture lives only in this block, so the message sent after it cannot add to the
            // counted lines.
            engine::LogCapture log;
            Send(c.text);
            EXPECT_TRUE(relayed.empty());
            // Stops here unless there is exactly one error; the loop below overwrites `named` at
            // each error line and relies on there being one.
            ASSERT_EQ(log.Count(engine::LogLevel::Error), 1u);
            bool named = false;
            for (const engine::LogEntry& e : log.Entries())
                if (e.level == engine::LogLevel::Error) {
                    named = e.text.find("ZelSDKCallback: message dropped: " + std::string(c.rule)) != std::string::npos;
                    // The bound matters for the huge case, whose million digits must not be copied
                    // into the log.
                    EXPECT_LT(e.text.size(), 400u) << "the line shows the text cut short";
                }
            EXPECT_TRUE(named) << "expected the rule: " << c.rule;
        }
        // A valid message follows every dropped one on the same receiver. As nothing was relayed
        // before it, the single line proves that no state from the bad message remained.
        Send(R"({"type":7,"msg":"1"})");
        EXPECT_EQ(relayed, std::vector<std::string>{"video 1"});
    }
}

TEST_F(ReceiverTest, AKindWithoutAHandlerIsIgnoredAfterItsLogLine) {
    // Emptying the slots after SetUp means the receiver has to test a handler before calling it.
    // The second message below has adType 4, which leads to the emptied video slot.
    BackEnd().OnPayResult = nullptr;
    BackEnd().OnVideoResult = nullptr;
    engine::LogCapture log;
    Send(R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"p\",\"orderId\":\"o\"}"})");
    Send(R"({"type":14,"msg":"{\"adType\":4,\"adStatus\":504}"})");
    EXPECT_TRUE(relayed.empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
    EXPECT_TRUE(log.Contains("回调  type5"));
    EXPECT_TRUE(log.Contains("回调  type14"));
}

// The facade guards the pay and video answers; here the texts come in as the SDK sends them.
TEST_F(ReceiverTest, ARepeatedPayAnswerAndRepeatedVideoCodesGrantOnce) {
    ZelSDKManager::IsLogin = true;
    std::vector<std::string> granted;
    ZELPayParams order;
    order.productId = "636801";
    order.productName = "carrots";
    order.productDesc = "a bag of carrots";
    // The order is placed without an order id, so "paid A1" shows that the callback's parameters
    // carry the id from the answer. A missing id would be recorded as "?".
    Sdk().PayCall(
        order, [&granted](const ZELPayParams& p) { granted.push_back("paid " + p.orderId.value_or("?")); },
        [&granted](const ZELPayParams& p) { granted.push_back("failed " + p.orderId.value_or("?")); });
    const std::string paid = R"({"type":5,"msg":"{\"payResult\":\"0\",\"productId\":\"636801\",\"orderId\":\"A1\"}"})";
    Send(paid);
    {
        engine::LogCapture log;
        // The same answer again must end in a warning that names the order, with neither callback
        // run a second time.
        Send(paid);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "order 'A1'"));
    }
    EXPECT_EQ(granted, std::vector<std::string>{"paid A1"});
    // Code 7 with the order id as its body is what SetPropDeliveredComplete sends.
    EXPECT_EQ(Sent().back(), "7 A1") << "one delivery confirmation";
    // Sent() builds a new vector at each call, so one copy is kept to give count a matching begin
    // and end. Counting over the whole list finds a repeat that the check of the last message
    // alone would miss.
    const std::vector<std::string> sent = Sent();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "7 A1"), 1);
    EXPECT_EQ(ZelSDKManager::DeliveredOrders(), std::vector<std::string>{"A1"});

    std::vector<std::string> heard;
    Sdk().ShowReward([&heard] { heard.push_back("success"); }, [&heard] { heard.push_back("fail"); });
    Send(R"({"type":7,"msg":"1"})");
    {
        engine::LogCapture log;
        // The first code 1 has already settled this reward. A second success and a late failure
        // each cost one warning and reach neither callback, so the player is not told "fail" after
        // "success".
        Send(R"({"type":7,"msg":"1"})");
        Send(R"({"type":"7","msg":"0"})");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
    }
    EXPECT_EQ(heard, std::vector<std::string>{"success"});
    // Game time has to be running at normal speed once the video is answered, whatever repeated
    // codes came after.
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.f);
}

} // namespace
