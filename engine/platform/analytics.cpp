/*
 * Logs each reported game event and appends it to one list in call order. Nothing ties the calls
 * together: a charge success is recorded whether or not its request was, and repeats are kept. The
 * Java VM pointer is stored beside the list, and the reporting calls do not use it.
 */
#include "engine/platform/analytics.h"

#include "engine/base/log.h"
#include "engine/platform/jni_support.h"

namespace eng {

Analytics& Analytics::instance() {
    static Analytics shared;
    return shared;
}

void Analytics::setUpJni(JavaVM_* vm) {
    log(vm ? "analytics: JNI set up with the Java VM" : "analytics: JNI set up without a Java VM");
    javaVM_ = vm;
}

void Analytics::setUpJniWithEngineVM() {
    setUpJni(jni::getJavaVM());
}

void Analytics::registerAccount(const std::string& accountId, int accountType, int level) {
    log("analytics: account %s, type %d, level %d", accountId.c_str(), accountType, level);
    events_.push_back(analytics::AccountRegistered{accountId, accountType, level});
}

void Analytics::setAccountLevel(int level) {
    log("analytics: account level %d", level);
    events_.push_back(analytics::AccountLevel{level});
}

void Analytics::chargeRequest(const std::string& orderId, const std::string& item, double price,
                              const std::string& currencyType, double virtualAmount,
                              const std::string& paymentType) {
    log("analytics: charge request %s: %s for %g %s (%g virtual) by %s", orderId.c_str(),
        item.c_str(), price, currencyType.c_str(), virtualAmount, paymentType.c_str());
    // Fields are filled by position, so this order must match the struct. The log's %g keeps six
    // significant digits (1234567 prints as 1.23457e+06), while the event keeps the full double.
    events_.push_back(
        analytics::ChargeRequest{orderId, item, price, currencyType, virtualAmount, paymentType});
}

void Analytics::chargeSuccess(const std::string& orderId) {
    log("analytics: charge success %s", orderId.c_str());
    events_.push_back(analytics::ChargeSuccess{orderId});
}

void Analytics::currencyReward(double amount, const std::string& reason) {
    log("analytics: currency reward %g for %s", amount, reason.c_str());
    events_.push_back(analytics::CurrencyReward{amount, reason});
}

void Analytics::itemPurchase(const std::string& item, int count, double price) {
    log("analytics: item purchase %s x%d at %g", item.c_str(), count, price);
    // Count and price are stored apart, with no total: 3 at 20 stays 3 and 20, not 60.
    events_.push_back(analytics::ItemPurchase{item, count, price});
}

void Analytics::itemUse(const std::string& item, int count) {
    log("analytics: item use %s x%d", item.c_str(), count);
    events_.push_back(analytics::ItemUse{item, count});
}

}  // namespace eng
