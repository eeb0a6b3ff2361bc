#pragma once

#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/http_client.h"

// What the game-server and ranking-server clients share: the signature, the
// form body, the hand-over to the engine's HTTP client and the first steps of
// reading a reply. GL thread only.
namespace net {

// The hex MD5 of the request id followed by the signing key: 32 lowercase
// hex digits that depend on the id alone.
std::string signature(const std::string& requestId);

// A value as application/x-www-form-urlencoded writes it: letters, digits and
// "*-._" stay, a space becomes "+", every other byte "%XX".
std::string formEncode(const std::string& value);

// name=value fields joined by "&", values form-encoded. Numbers are decimal.
class FormFields {
  public:
    FormFields& add(const std::string& name, const std::string& value);
    FormFields& add(const std::string& name, int value);
    // "sig=" with the signature of `requestId`, the last field of every request.
    FormFields& sign(const std::string& requestId) { return add("sig", signature(requestId)); }
    const std::string& text() const { return text_; }

  private:
    std::string text_;
};

// "reqestId=<id>", the first field of every request body.
FormFields requestFields(const std::string& requestId);

// Called with the reply, or with null when no response came (the transport
// reports none; tests pass null to stand for it).
using ReplyHandler = std::function<void(const eng::HttpResponse* response)>;

// Kept by a client for as long as it lives. Replies of the requests it sent
// reach their handler only while it does: one that arrives after the client
// was destroyed is dropped.
using ClientLifetime = std::shared_ptr<const bool>;
inline ClientLifetime makeClientLifetime() {
    return std::make_shared<const bool>(true);
}

// Hands one request to the shared eng::HttpClient. A POST carries `form` as
// its form body; a GET has no body (its fields belong in `url`). The request's
// tag is `requestId`, which the reply carries back in HttpResponse::tag.
// `onReply` runs only while `client` lives.
void sendRequest(const ClientLifetime& client, const std::string& url,
                 eng::HttpRequest::Method method, const std::string& requestId,
                 const std::string& form, ReplyHandler onReply);

// The first reply steps of every handler: with no response, false; else
// "response code: %ld" is logged, and a failed transfer (no 2xx answer) logs
// "response failed" and "error buffer: %s" and gives false. Otherwise `body`
// takes the reply's bytes and the result is true.
bool takeReplyBody(const eng::HttpResponse* response, std::string& body);

// The body's length and text, logged as "%d\r\n %s".
void logReplyBody(const std::string& body);

// Parses `body` (without recursion) into `document`. Usable when it is a
// JSON object whose "ret" is absent or the integer 0; a "ret" of any other
// value or kind makes it unusable, a non-zero integer logged as
// "Error in server return! code=%d".
bool readEnvelope(const std::string& body, rapidjson::Document& document);

// A member read as an int: a JSON integer within int range, or a text read
// as a decimal number the way strtol reads it (leading blanks skipped, the
// digits up to the first other character, 0 without any; clamped to int).
// False, `value` untouched, for an absent member or one of another kind.
bool readIntOrText(const rapidjson::Value& object, const char* name, int& value);
// The decimal reading of readIntOrText for a text on its own.
int decimalOf(const std::string& text);

// A member as text: a string as it stands, absent or any other kind empty.
std::string textMember(const rapidjson::Value& object, const char* name);

}  // namespace net
