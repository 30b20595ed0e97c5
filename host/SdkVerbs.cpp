/*
 * Turns the words of an `sdk` line into the message text the game receives and queues it through
 * engine::Messages. SendSdkAnswer handles `send` on the raw text, then splits the rest on blanks
 * and picks a branch by the first word. A branch checks its words before it builds anything, so a
 * bad line sets the error and queues nothing. Answers with several values are built as an inner
 * JSON object, whose text SdkMessage wraps with the type number.
 */
#include "host/SdkVerbs.h"

#include "host/ScreenLaunch.h"
#include "platform/Json.h"
#include "platform/Messages.h"

#include <sstream>
#include <vector>

namespace host {
namespace {

std::vector<std::string> Split(const std::string& words) {
    std::istringstream in(words);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

// Takes an optional minus and at least one digit: "-5" passes, while "", "-" and "+5" do not. Size
// is not looked at.
bool WholeNumber(const std::string& text) {
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

void Deliver(std::string text) {
    engine::Messages::Send("ZelReceive", "recieveMessageFromAndroid", std::move(text));
}

} // namespace

// msg is stored as a string, so JSON passed in it ends up as escaped text, not as a nested object.
std::string SdkMessage(int type, const std::string& msg) {
    engine::json::Tree message = engine::json::Tree::object();
    message["type"] = type;
    message["msg"] = msg;
    return engine::json::TreeText(message);
}

bool SendSdkAnswer(const std::string& words, std::string& error) {
    // Handled before the split so that blanks inside the text survive.
    if (words.starts_with("send ")) {
        std::string text = words.substr(5);
        // A quoted word comes back quoted, with its quotes and backslashes escaped.
        if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
            std::string plain;
            for (std::size_t i = 1; i + 1 < text.size(); ++i) {
                // Skips the backslash of an escaped quote or backslash, so "a\"b" in quotes yields
                // a"b. The bound keeps the closing quote from being taken as the escaped
                // character.
                if (text[i] == '\\' && i + 2 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) ++i;
                plain += text[i];
            }
            text = std::move(plain);
        }
        Deliver(std::move(text));
        return true;
    }
    const std::vector<std::string> w = Split(words);
    // Empty or blank words give an empty list, which then falls through to the unknown-answer
    // error.
    const std::string verb = w.empty() ? std::string() : w[0];
    // Returns false so that a branch can set the error and leave in one statement.
    auto usage = [&error, &words](const char* expected) {
        error = std::string("sdk: expected ") + expected + "; found '" + words + "'";
        return false;
    };
    if (verb == "login" || verb == "init") {
        if (w.size() != 2 || (w[1] != "ok" && w[1] != "fail")) return usage(verb == "login" ? "login ok|fail" : "init ok|fail");
        const bool ok = w[1] == "ok";
        // The type number alone carries the outcome: a login gives 2 or 3, an init 0 or 1, and msg
        // stays empty.
        Deliver(SdkMessage(verb == "login" ? (ok ? 2 : 3) : (ok ? 0 : 1), ""));
        return true;
    }
    if (verb == "logout" || verb == "switch") {
        if (w.size() != 1) return usage(verb == "logout" ? "logout" : "switch");
        Deliver(SdkMessage(verb == "logout" ? 9 : 10, ""));
        return true;
    }
    if (verb == "video") {
        if (w.size() != 2) return usage("video CODE (1, 0, finished or failed)");
        // Words other than the two names pass through unchanged as the code.
        const std::string code = w[1] == "finished" ? "1" : w[1] == "failed" ? "0" : w[1];
        Deliver(SdkMessage(7, code));
        return true;
    }
    if (verb == "pay") {
        if (w.size() != 4 || !WholeNumber(w[1])) return usage("pay CODE PRODUCT ORDER (CODE 0 paid, 1 failed)");
        engine::json::Tree body = engine::json::Tree::object();
        // The checked number stays a string here, so `pay 0 gems A1` gives "payResult":"0"; redeem
        // below stores propNumber as a JSON number.
        body["payResult"] = w[1];
        body["productId"] = w[2];
        body["orderId"] = w[3];
        Deliver(SdkMessage(5, engine::json::TreeText(body)));
        return true;
    }
    if (verb == "redeem") {
        if (w.size() != 4 || !WholeNumber(w[1])) return usage("redeem NUMBER TYPE MSG");
        engine::json::Tree body = engine::json::Tree::object();
        body["propNumber"] = std::stoll(w[1]);
        body["propType"] = w[2];
        body["msg"] = w[3];
        Deliver(SdkMessage(6, engine::json::TreeText(body)));
        return true;
    }
    if (verb == "ad") {
        if ((w.size() != 3 && w.size() != 4) || !WholeNumber(w[1]) || !WholeNumber(w[2]))
            return usage("ad TYPE STATUS [CODE] (TYPE 1-7, STATUS 501-507)");
        engine::json::Tree body = engine::json::Tree::object();
        // Without a CODE the adCode key is left out, not sent empty.
        if (w.size() == 4) body["adCode"] = w[3];
        body["adSource"] = "host";
        body["adType"] = w[1];
        body["adStatus"] = w[2];
        Deliver(SdkMessage(14, engine::json::TreeText(body)));
        return true;
    }
    // PlaceOrder receives the whole list, with "order" still as its first word, and sets the error
    // itself.
    if (verb == "order") return PlaceOrder(w, error);
    error = "sdk: unknown answer '" + words +
            "' (send TEXT, login ok|fail, logout, init ok|fail, switch, video CODE, pay CODE PRODUCT ORDER, redeem NUMBER "
            "TYPE MSG, ad TYPE STATUS [CODE], order PRODUCT [PRICE])";
    return false;
}

} // namespace host
