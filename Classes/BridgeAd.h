#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

// The whole contract with the application's Java part, the class
// "org/gamehost/cpp/BridgeJNI": static calls into it (store, ads, rating, more
// games, local notifications, sharing) and its seven native methods, through
// which the Java part reports back (BridgeJniEntryPoints.cpp).
//
// Threads: every call into Java is made on the GL thread. The Java part calls
// the native methods on its own threads; they only leave notices here, each
// under _Lock and nothing else under it, and the GL thread takes the notices
// up through the hand-over operations below (GlobalSchedule). Without a Java
// VM, or when the class or a method is missing, a call is skipped (logged), a
// pending Java exception is cleared and a query answers false.
//
// Static members only: there is no instance.
class BridgeAd {
  public:
    static constexpr const char* kClassPath = "org/gamehost/cpp/BridgeJNI";

    // --- calls into Java (GL thread) ---
    static void cacheInterstritial();
    static void showInterstritial();
    // The store's product list, once when the title screen starts.
    static void GoogleItemInit(std::string products);
    // Starts a store purchase of `productKey`; the Java part answers with one
    // bought, owned or failed report.
    static void GoogleItemBuy(std::string productKey);
    static void rate();
    static void showAds();
    static void hideAds();
    static void moreGames();
    // Java "push": opens `url`; anything but an http or https link is refused (logged).
    static void gotoLink(std::string url);
    static void showVungle();
    static void showUnityAds();
    // Whether a rewarded video of that network is ready.
    static bool getVungle();
    static bool getUnityAdsStatues();
    // A local notification with `text` after `seconds`.
    static void pushMessage(int seconds, std::string text);
    // Shares the screenshot; the language follows the device language.
    static void share(int type);
    static void shareWeChat(int type) { share(type); }
    static void shareDefault(int type) { share(type); }

    // Starts the store purchase of a gem pack (ids 1000..9999) or a limited
    // package (any other id): the data layer remembers it with its table
    // (DataManager::startPurchase) and names its product. True when the store
    // was asked; an id without a product sends nothing and answers false, so
    // no report will come for it.
    static bool sendRequestProducts(int packId);
    static std::string getPackageName() { return "com.lumenward.Duskpads"; }

    // Do nothing on this platform; the shop and the life cycle call them.
    static void createIOSiAPBridge() {}
    static void addToProgressBar() {}
    static void removeToProgressBar() {}
    static void clearAllMessage() {}

    // Binds the seven native methods of the Java class to this program's entry
    // points (a host or test that started its own VM calls it once; on a phone
    // the VM finds them by name). False (logged) without a VM or the class.
    static bool registerNatives();

    // --- hand-over (each operation holds _Lock for its own reads and writes) ---
    // GL thread, once at start-up: drops every notice, including any left before.
    static void InitBackDialogMutex();

    // Java threads: a purchase the store reported bought or already owned.
    // Every non-empty id is queued, in arrival order; an empty one is dropped.
    static void TryShowItemBought(const std::string& productId);
    // GL thread: the queued ids, oldest first; the queue is left empty.
    static std::vector<std::string> GetBoughtItems();

    static void TryShowBackDialog();   // Java: the back key was pressed
    static bool NeedShowBackDialog();  // GL: pressed since the last call (clears it)
    static void TryBuyFailed();        // Java: a purchase failed
    static bool NeedBuyFailed();       // GL: failed since the last call (clears it)
    static void TryVideoFinished();    // Java: a rewarded video finished
    static bool NeedVideoFinished();   // GL: finished since the last call (clears it)

    // The ad picture of the exit dialog: a file name inside the writable path
    // and the link it opens. Written and read as one pair; it stays until the
    // next download replaces it. Empty strings: no picture.
    struct AdsPicture {
        std::string imageFile;
        std::string url;
    };
    // Java threads: a downloaded picture. A name that is not a bare file name
    // is ignored (logged) and the previous pair stays; a link that is not
    // http or https is dropped (logged), so the picture opens nothing.
    static void setAdsPicture(const std::string& imageFile, const std::string& url);
    // GL thread: a copy of the pair.
    static AdsPicture getAdsPicture();

    // True for "http://" or "https://" followed by something.
    static bool isWebLink(const std::string& url);

  private:
    // Calls a static "()V" method of the Java class, attaching this thread to
    // the VM when needed.
    static void staticMethod(const std::string& name, const std::string& signature);
    // Calls a static void method taking a string, or a string and an int.
    static void stringMethod(const char* name, const std::string& text);
    static void stringIntMethod(const char* name, const std::string& text, int number);
    static bool booleanMethod(const char* name);

    static std::string _ProductName;  // the key of the last purchase started
    static std::mutex _Lock;          // guards every field below
    static std::deque<std::string> _boughtItems;
    static bool _BackClicked;
    static bool _BuyFailed;
    static bool _VideoFinished;
    static std::string _AdsImageFile;
    static std::string _AdsUrl;
};
