// The game-server client's requests and replies.

#include "net/Http.h"

#include <strings.h>

#include <cassert>
#include <climits>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "net/Md5.h"
#include "net/ServerRequest.h"

namespace {

constexpr const char* kDownloadId = "1000";
constexpr const char* kAppListId = "1001";
constexpr const char* kVideoListId = "1005";

// Re-sends in all, shared by every request.
constexpr int kMostRetries = 20;
// App-list retries past this one go to the fallback host.
constexpr int kPrimaryHostRetries = 10;
// A download this long or shorter is the server's error text, not a picture.
constexpr size_t kLongestErrorText = 1023;

// What the video list holds when the server never answered usably.
const Http::tagAwardVedio kFallbackVideoList[] = {
    {"1", "ChartBoost", "2", "3"},
    {"2", "Vungle", "4", "2"},
    {"3", "UnityAds", "3", "1"},
};

const char* languageCode() {
    return eng::Device::getLanguage() == eng::Language::Chinese ? "cn" : "en";
}

// Picture names come from the server: only a bare name inside the writable
// path is looked up, downloaded or written.
bool isBareFileName(const std::string& name) {
    // Two dots in a row are refused wherever they stand, so "a..png" fails as well as "../a.png".
    if (name.find("..") != std::string::npos) {
        eng::log("Http picture: refused file name \"%s\"", name.c_str());
        return false;
    }
    return eng::FileUtils::isSafeFileName(name, "Http picture");
}

// Download links come from the server too; curl alone would read file:// as well.
bool isWebLink(const std::string& link) {
    for (const char* scheme : {"http://", "https://"}) {
        const std::string prefix = scheme;
        if (link.size() > prefix.size() &&
            strncasecmp(link.c_str(), prefix.c_str(), prefix.size()) == 0)
            return true;
    }
    eng::log("Http picture: refused download link \"%s\"", link.c_str());
    return false;
}

Http::tagMsgContent promotionOf(const rapidjson::Value& entry) {
    // These values initialise the struct by position, so their order must match the declaration
    // order of tagMsgContent. Since every field is a string, a swapped pair would still compile.
    return {net::textMember(entry, "id"),         net::textMember(entry, "imgName"),
            net::textMember(entry, "clickTimes"), net::textMember(entry, "appName"),
            net::textMember(entry, "priority"),   net::textMember(entry, "link_android"),
            net::textMember(entry, "link_ios"),   net::textMember(entry, "downFileLink")};
}

}  // namespace

std::string Http::MD5(const void* data, int size, unsigned char* digest) {
    return net::md5Hex(data, size, digest);
}

std::string Http::bin2hex(const unsigned char* bytes, int n) {
    return net::bin2hex(bytes, n);
}

void Http::GetAppList() {
    post(kAppListId,
         net::requestFields(kAppListId).add("phonemodel", phoneModel_).sign(kAppListId).text());
}

void Http::GetAwardVedioList() {
    // The busy flag is raised before the request goes out. It falls again when the transfer fails,
    // or in retryUnusable just before a re-send; after a usable reply videoListLoaded_ blocks
    // further requests.
    if (videoListLoaded_ || videoListBusy_)
        return;
    videoListBusy_ = true;
    post(kVideoListId, net::requestFields(kVideoListId)
                           .add("phonemodel", phoneModel_)
                           .add("language", languageCode())
                           .sign(kVideoListId)
                           .text());
}

void Http::post(const char* requestId, const std::string& form) {
    // The handler captures a bare `this`. That works because sendRequest checks lifetime_ before
    // it runs the handler, so a reply arriving after destruction does not touch the object.
    net::sendRequest(lifetime_, currentUrl_, eng::HttpRequest::Method::Post, requestId, form,
                     [this](const eng::HttpResponse* response) {
                         resolveHttpResult(&eng::HttpClient::instance(), response);
                     });
}

void Http::getFile(const std::string& fileName) {
    if (!isBareFileName(fileName))
        return;
    assert(pictureIndex_ >= 0 && static_cast<size_t>(pictureIndex_) < promotionList_.size() &&
           "getFile before an app list chose a picture");
    const std::string link = promotionList_[static_cast<size_t>(pictureIndex_)].downFileLink;
    if (!isWebLink(link))
        return;
    const std::string query = net::FormFields()
                                  .add("filename", fileName)
                                  .add("reqestId", kDownloadId)
                                  .add("phonemodel", phoneModel_)
                                  .sign(kDownloadId)
                                  .text();
    // The file name is captured by value because the reply comes after this call has returned. The
    // picture is then saved under the name it was requested with, even if pictureIndex_ has moved
    // on to another entry by that time.
    net::sendRequest(lifetime_, link + "?" + query, eng::HttpRequest::Method::Get, kDownloadId, "",
                     [this, fileName](const eng::HttpResponse* response) {
                         onDownFileCompleted(&eng::HttpClient::instance(), response, fileName);
                     });
}

void Http::resolveHttpResult(eng::HttpClient* /*client*/, const eng::HttpResponse* response) {
    std::string body;
    // A failed transfer and an unusable reply take different paths: the first ends here, the
    // second goes through retryUnusable and uses up the shared counter. With a null response there
    // is no tag to read, so the busy flag is cleared whichever request it belonged to.
    if (!net::takeReplyBody(response, body)) {
        // Not retried; the video list may be asked for again.
        if (response == nullptr || response->tag == kVideoListId)
            videoListBusy_ = false;
        return;
    }
    const std::string requestId = response->tag;
    net::logReplyBody(body);
    rapidjson::Document document;
    if (!net::readEnvelope(body, document)) {
        retryUnusable(requestId);
        return;
    }
    const auto msg = document.FindMember("msg");
    if (msg == document.MemberEnd() || !msg->value.IsArray()) {
        retryUnusable(requestId);
        return;
    }
    // A usable app list resets the retry counter inside showPush, whereas a usable video list
    // leaves it as it stands. A download's tag matches neither branch, as its replies go to
    // onDownFileCompleted.
    if (requestId == kAppListId) {
        showPush(msg->value);
    } else if (requestId == kVideoListId) {
        getAwardVedioList_callback(msg->value);
        videoListLoaded_ = true;
    }
}

// Starting from 0, re-sends 1 to 10 of the app list use the current URL and the 11th switches to
// the fallback. The counter is shared, so if the video list has used up 10 re-sends, the app
// list's first one already switches. At 20 an app list is dropped without a substitute.
void Http::retryUnusable(const std::string& requestId) {
    if (retryCount_ >= kMostRetries) {
        // Given up: the busy flag stays, so the video list is not asked again.
        if (requestId == kVideoListId)
            awardVedioList_.insert(awardVedioList_.end(), std::begin(kFallbackVideoList),
                                   std::end(kFallbackVideoList));
        return;
    }
    ++retryCount_;
    if (requestId == kAppListId) {
        if (retryCount_ > kPrimaryHostRetries)
            currentUrl_ = fallbackUrl_;
        GetAppList();
    } else if (requestId == kVideoListId) {
        // The flag has to fall first, since GetAwardVedioList returns at once while it is set and
        // the re-send would be lost.
        videoListBusy_ = false;
        GetAwardVedioList();
    }
}

void Http::onDownFileCompleted(eng::HttpClient* /*client*/, const eng::HttpResponse* response,
                               const std::string& fileName) {
    std::string body;
    if (!net::takeReplyBody(response, body))
        return;
    // A body of 1023 bytes is logged as text, one of 1024 is saved as a picture; the size alone
    // decides, not the content.
    if (body.size() > kLongestErrorText) {
        SaveFile(fileName, body);
        return;
    }
    eng::log("%s", body.c_str());
}

void Http::showPush(const rapidjson::Value& msg) {
    assert(msg.IsArray());
    // Entries are appended without a check for duplicates, so a second reply with the same three
    // apps leaves six in the list. That also changes the modulus used for the choice below.
    for (const rapidjson::Value& entry : msg.GetArray())
        promotionList_.push_back(promotionOf(entry));
    retryCount_ = 0;
    if (promotionList_.empty()) {
        eng::log("Down file list is null!");
        return;
    }
    // The counter keeps growing and is wrapped only here: 7 with three entries picks index 1. It
    // must not be negative, which advancePictureCounter sees to, and the list must not be empty,
    // hence the early return above.
    const auto indexOf = [this](int counter) {
        return static_cast<int>(static_cast<size_t>(counter) % promotionList_.size());
    };
    int counter = advancePictureCounter();
    pictureIndex_ = indexOf(counter);
    eng::log("%s\t%s", promotionList_[static_cast<size_t>(pictureIndex_)].appName.c_str(),
             packageName_.c_str());
    // The game's own entry is passed over once; chosen again, it stays.
    if (promotionList_[static_cast<size_t>(pictureIndex_)].appName == packageName_) {
        // With a single entry this second step lands on the same index again, so the own app is
        // then kept as the choice.
        counter = advancePictureCounter();
        pictureIndex_ = indexOf(counter);
    }
    eng::log("%d", counter);
    downloadUnlessSaved(counter);
}

// The stored value is that of the last choice, so the step is taken before use: an absent or
// restarted counter of -1 gives 0, the first entry.
int Http::advancePictureCounter() {
    eng::KeyValueStore& store = eng::KeyValueStore::instance();
    int stored = store.getIntegerForKey(kPictureKey, -1);
    // Leaves room for the two steps of one choice and keeps the index positive.
    if (stored < -1 || stored > INT_MAX - 2) {
        eng::log("Http: stored %s %d out of range, starting over", kPictureKey, stored);
        stored = -1;
    }
    store.setIntegerForKey(kPictureKey, stored + 1);
    return stored + 1;
}

void Http::downloadUnlessSaved(int counter) {
    const tagMsgContent& chosen = promotionList_[static_cast<size_t>(pictureIndex_)];
    const std::string fileName = getName(chosen.imgName);
    if (!isBareFileName(fileName))
        return;
    const std::string path = eng::FileUtils::instance().getWritablePath() + fileName;
    eng::log("%d\t%s", pictureIndex_, path.c_str());
    // getFile tests the link too, but it has to be tested before the counter is set back.
    // Otherwise a refused link would bring each later choice back to this same entry, and the
    // pictures after it would not get their turn.
    if (eng::FileUtils::instance().isFileExist(path) || !isWebLink(chosen.downFileLink))
        return;
    // The next choice comes back to this picture.
    eng::KeyValueStore::instance().setIntegerForKey(kPictureKey, counter - 1);
    ++retryCount_;
    getFile(fileName);
}

void Http::getAwardVedioList_callback(const rapidjson::Value& msg) {
    assert(msg.IsArray());
    for (const rapidjson::Value& entry : msg.GetArray())
        awardVedioList_.push_back({net::textMember(entry, "id"), net::textMember(entry, "name"),
                                   net::textMember(entry, "cn"), net::textMember(entry, "en")});
}

std::string Http::getName(std::string imgName) {
    // A text shorter than two characters simply finds no slash. An empty name therefore passes
    // through every step and comes out as "_en" or "_cn".
    const size_t slash = imgName.find('/', 2);
    const size_t start = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = imgName.find('.', start);
    // Without a dot, npos serves as the length and takes the whole rest. Only the first dot
    // counts, so "img/a.b.png" becomes "a_en.b.png".
    std::string name = imgName.substr(start, dot == std::string::npos ? dot : dot - start);
    name += std::string("_") + languageCode();
    if (dot != std::string::npos)
        name += imgName.substr(dot);
    return name;
}

bool Http::SaveFile(const std::string& name, const std::string& data) {
    if (!isBareFileName(name))
        return false;
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!files.writeDataToFile(std::vector<uint8_t>(data.begin(), data.end()),
                               files.getWritablePath() + name)) {
        eng::log("save file error.");
        return false;
    }
    return true;
}
