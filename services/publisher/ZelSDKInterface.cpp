/*
 * Holds the payment check a back end runs before it sends an order.
 */
#include "services/publisher/ZelSDKInterface.h"

#include "platform/Log.h"

namespace ZelSDK {

bool ZelSDKInterface::checkPayParams(const ZELPayParams& payParams) {
    const char* problem = nullptr;
    if (IsNullOrEmpty(payParams.productId))
        problem = "支付失败，产品id为空";
    else if (IsNullOrEmpty(payParams.productName))
        problem = "支付失败，产品名称为空";
    else if (IsNullOrEmpty(payParams.productDesc))
        problem = "支付失败，产品描述为空";
    if (!problem) return true;
    engine::Log::Warning(problem);
    // Both ids are passed as copies (value_or returns by value), so a handler may overwrite
    // payParams while it runs.
    if (PayResult handler = OnPayResult) handler(1, payParams.productId.value_or(""), payParams.extension.value_or(""));
    return false;
}

} // namespace ZelSDK
