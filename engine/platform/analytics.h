#pragma once

#include <string>
#include <tuple>
#include <variant>
#include <vector>

// jni.h's VM type (JavaVM), declared here so that game code including this
// header does not take in jni.h.
struct JavaVM_;

namespace eng {

// The events the game reports, one struct per call of Analytics.
namespace analytics {

struct AccountRegistered {
    std::string accountId;
    int accountType = 0;
    int level = 0;
};
struct AccountLevel {
    int level = 0;
};
// A store purchase about to start: `price` in `currencyType` ("CNY", "USD"),
// `virtualAmount` the in-game currency it buys.
struct ChargeRequest {
    std::string orderId;
    std::string item;
    double price = 0;
    std::string currencyType;
    double virtualAmount = 0;
    std::string paymentType;
};
struct ChargeSuccess {
    std::string orderId;
};
struct CurrencyReward {
    double amount = 0;
    std::string reason;
};
// `price` is per unit, in in-game currency.
struct ItemPurchase {
    std::string item;
    int count = 0;
    double price = 0;
};
struct ItemUse {
    std::string item;
    int count = 0;
};

inline bool operator==(const AccountRegistered& a, const AccountRegistered& b) {
    return std::tie(a.accountId, a.accountType, a.level) ==
           std::tie(b.accountId, b.accountType, b.level);
}
inline bool operator==(const AccountLevel& a, const AccountLevel& b) {
    return a.level == b.level;
}
inline bool operator==(const ChargeRequest& a, const ChargeRequest& b) {
    return std::tie(a.orderId, a.item, a.price, a.currencyType, a.virtualAmount, a.paymentType) ==
           std::tie(b.orderId, b.item, b.price, b.currencyType, b.virtualAmount, b.paymentType);
}
inline bool operator==(const ChargeSuccess& a, const ChargeSuccess& b) {
    return a.orderId == b.orderId;
}
inline bool operator==(const CurrencyReward& a, const CurrencyReward& b) {
    return std::tie(a.amount, a.reason) == std::tie(b.amount, b.reason);
}
inline bool operator==(const ItemPurchase& a, const ItemPurchase& b) {
    return std::tie(a.item, a.count, a.price) == std::tie(b.item, b.count, b.price);
}
inline bool operator==(const ItemUse& a, const ItemUse& b) {
    return std::tie(a.item, a.count) == std::tie(b.item, b.count);
}

}  // namespace analytics

using AnalyticsEvent =
    std::variant<analytics::AccountRegistered, analytics::AccountLevel, analytics::ChargeRequest,
                 analytics::ChargeSuccess, analytics::CurrencyReward, analytics::ItemPurchase,
                 analytics::ItemUse>;

// The stand-in for the game-analytics SDK: the calls the game makes, each of
// which logs one line and is recorded, in order, for tests. Nothing leaves
// the process. GL thread only.
class Analytics {
  public:
    static Analytics& instance();

    // The SDK's JNI set-up: the VM it would reach its Java half through. Null
    // when the game runs without one. The stand-in only keeps it.
    void setUpJni(JavaVM_* vm);
    // The same with the VM the engine's JNI support holds, so that game code
    // needs no JNI header to hand it over.
    void setUpJniWithEngineVM();
    JavaVM_* javaVM() const { return javaVM_; }

    // The id the SDK gives this device; the game registers its account under
    // it. A fixed text here, since no service sees it.
    std::string deviceId() const { return "local-device"; }

    void registerAccount(const std::string& accountId, int accountType, int level);
    // The registered account reached `level`.
    void setAccountLevel(int level);

    void chargeRequest(const std::string& orderId, const std::string& item, double price,
                       const std::string& currencyType, double virtualAmount,
                       const std::string& paymentType);
    void chargeSuccess(const std::string& orderId);
    void currencyReward(double amount, const std::string& reason);
    void itemPurchase(const std::string& item, int count, double price);
    void itemUse(const std::string& item, int count);

    // Every event since start-up or the last clearEvents, oldest first.
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void clearEvents() { events_.clear(); }

  private:
    Analytics() = default;

    std::vector<AnalyticsEvent> events_;
    JavaVM_* javaVM_ = nullptr;
};

}  // namespace eng
