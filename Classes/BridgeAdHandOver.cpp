// The notices the Java part leaves for the GL thread. Each operation holds
// _Lock for exactly its own reads and writes: no call into the engine, the
// game or Java happens under it.
#include <strings.h>
#include <cstring>
#include <utility>

#include "BridgeAd.h"
#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

// _ProductName is used without the lock, by GL-thread calls; the fields after the mutex are
// touched only while it is held.
std::string BridgeAd::_ProductName;
std::mutex BridgeAd::_Lock;
std::deque<std::string> BridgeAd::_boughtItems;
bool BridgeAd::_BackClicked = false;
bool BridgeAd::_BuyFailed = false;
bool BridgeAd::_VideoFinished = false;
std::string BridgeAd::_AdsImageFile;
std::string BridgeAd::_AdsUrl;

void BridgeAd::InitBackDialogMutex() {
    // One lock spans the whole reset, so a notice from a Java thread falls either before it and is
    // dropped, or after it and is kept.
    std::lock_guard<std::mutex> lock(_Lock);
    _BackClicked = false;
    _BuyFailed = false;
    _VideoFinished = false;
    _boughtItems.clear();
    _AdsImageFile.clear();
    _AdsUrl.clear();
}

void BridgeAd::TryShowItemBought(const std::string& productId) {
    if (productId.empty()) {
        return;
    }
    std::lock_guard<std::mutex> lock(_Lock);
    // Duplicates are not filtered: an id reported twice is queued and handed out twice.
    _boughtItems.push_back(productId);
}

std::vector<std::string> BridgeAd::GetBoughtItems() {
    std::deque<std::string> taken;
    {
        std::lock_guard<std::mutex> lock(_Lock);
        // The swap keeps the lock short; the strings are moved out after its release. With a and b
        // queued the caller gets {a, b}, and a c arriving meanwhile waits for the next call.
        taken.swap(_boughtItems);
    }
    return {std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())};
}

void BridgeAd::TryShowBackDialog() {
    std::lock_guard<std::mutex> lock(_Lock);
    // A flag, not a count: two presses before the GL thread looks are answered as one.
    _BackClicked = true;
}

bool BridgeAd::NeedShowBackDialog() {
    std::lock_guard<std::mutex> lock(_Lock);
    // Reading and clearing happen under the same lock, so a press cannot slip in between and be
    // lost.
    return std::exchange(_BackClicked, false);
}

void BridgeAd::TryBuyFailed() {
    std::lock_guard<std::mutex> lock(_Lock);
    _BuyFailed = true;
}

bool BridgeAd::NeedBuyFailed() {
    std::lock_guard<std::mutex> lock(_Lock);
    return std::exchange(_BuyFailed, false);
}

void BridgeAd::TryVideoFinished() {
    std::lock_guard<std::mutex> lock(_Lock);
    _VideoFinished = true;
}

bool BridgeAd::NeedVideoFinished() {
    std::lock_guard<std::mutex> lock(_Lock);
    return std::exchange(_VideoFinished, false);
}

void BridgeAd::setAdsPicture(const std::string& imageFile, const std::string& url) {
    // The dialog loads the picture from the writable path: a name with a
    // folder in it could reach any file.
    if (!eng::FileUtils::isSafeFileName(imageFile, "BridgeAd ad picture")) {
        return;
    }
    std::string link = url;
    if (!isWebLink(link)) {
        eng::log("BridgeAd: ad link \"%s\" dropped: only http and https", link.c_str());
        link.clear();
    }
    std::lock_guard<std::mutex> lock(_Lock);
    _AdsImageFile = imageFile;
    _AdsUrl = std::move(link);
}

BridgeAd::AdsPicture BridgeAd::getAdsPicture() {
    std::lock_guard<std::mutex> lock(_Lock);
    // The copy is complete before the lock is released, so the file name and the link come from
    // the same download.
    return AdsPicture{_AdsImageFile, _AdsUrl};
}

bool BridgeAd::isWebLink(const std::string& url) {
    for (const char* scheme : {"http://", "https://"}) {
        size_t length = std::strlen(scheme);
        if (url.size() > length && strncasecmp(url.c_str(), scheme, length) == 0) {
            return true;
        }
    }
    return false;
}
