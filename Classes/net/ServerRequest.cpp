/*
 * Builds signed form requests, hands them to the shared HTTP client and takes replies apart. A
 * client chains its fields, ends with the signature and passes the text to sendRequest. In the
 * handler takeReplyBody comes first, then readEnvelope, whose document the member readers can then
 * query without knowing whether a field is present or of the right kind.
 */
#include "net/ServerRequest.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "data/JsonTableReader.h"
#include "engine/base/log.h"
#include "net/Md5.h"
#include "net/ServerSettings.h"

namespace net {

std::string signature(const std::string& requestId) {
    const std::string signedText = requestId + signingKey();
    unsigned char digest[16];
    return md5Hex(signedText.data(), static_cast<int>(signedText.size()), digest);
}

std::string formEncode(const std::string& value) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string encoded;
    // The loop variable is unsigned so that bytes from 0x80 up give a table index of 8 to 15
    // rather than a negative one. Text is encoded byte by byte: "é" in UTF-8 becomes "%C3%A9".
    for (unsigned char byte : value) {
        const bool kept = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                          (byte >= '0' && byte <= '9') || byte == '*' || byte == '-' ||
                          byte == '.' || byte == '_';
        if (kept) {
            encoded += static_cast<char>(byte);
        } else if (byte == ' ') {
            encoded += '+';
        } else {
            encoded += '%';
            encoded += kDigits[byte >> 4];
            encoded += kDigits[byte & 0x0f];
        }
    }
    return encoded;
}

FormFields& FormFields::add(const std::string& name, const std::string& value) {
    if (!text_.empty())
        text_ += '&';
    // Only the value is encoded, so a name must not contain "&", "=" or other reserved characters.
    text_ += name + "=" + formEncode(value);
    return *this;
}

FormFields& FormFields::add(const std::string& name, int value) {
    return add(name, std::to_string(value));
}

FormFields requestFields(const std::string& requestId) {
    FormFields fields;
    fields.add("reqestId", requestId);
    return fields;
}

void sendRequest(const ClientLifetime& client, const std::string& url,
                 eng::HttpRequest::Method method, const std::string& requestId,
                 const std::string& form, ReplyHandler onReply) {
    eng::HttpRequest request;
    request.url = url;
    request.method = method;
    request.tag = requestId;
    if (method == eng::HttpRequest::Method::Post) {
        request.headers = {"Content-Type: application/x-www-form-urlencoded"};
        request.body.assign(form.begin(), form.end());
    }
    // A weak pointer is captured because a shared one would itself keep the token alive, and the
    // test in the handler would then pass after the client had gone.
    std::weak_ptr<const bool> alive = client;
    request.onResponse = [alive, onReply = std::move(onReply)](const eng::HttpResponse& response) {
        if (!alive.expired())
            onReply(&response);
    };
    eng::HttpClient::instance().send(std::move(request));
}

bool takeReplyBody(const eng::HttpResponse* response, std::string& body) {
    if (response == nullptr)
        return false;
    eng::log("response code: %ld", static_cast<long>(response->statusCode));
    if (!response->succeeded) {
        eng::log("response failed");
        eng::log("error buffer: %s", response->errorText.c_str());
        return false;
    }
    body.assign(response->body.begin(), response->body.end());
    return true;
}

void logReplyBody(const std::string& body) {
    // The length counts all bytes, whereas the printed text stops at the first zero byte.
    eng::log("%d\r\n %s", static_cast<int>(body.size()), body.c_str());
}

bool readEnvelope(const std::string& body, rapidjson::Document& document) {
    jsontable::parseTable(body.data(), body.size(), document);
    // The object test must precede FindMember, which rapidjson allows on objects only; a valid
    // array such as "[]" is turned away here.
    if (document.HasParseError() || !document.IsObject())
        return false;
    const auto ret = document.FindMember("ret");
    if (ret == document.MemberEnd())
        return true;
    // A text "0" or a number written 0.0 is not an integer to rapidjson, so both make the reply
    // unusable.
    if (!ret->value.IsInt())
        return false;
    if (ret->value.GetInt() != 0) {
        eng::log("Error in server return! code=%d", ret->value.GetInt());
        return false;
    }
    return true;
}

int decimalOf(const std::string& text) {
    // strtol stops at its own limits, and where long has 64 bits the checks below narrow further:
    // "3000000000" gives INT_MAX, " 12px" gives 12.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

bool readIntOrText(const rapidjson::Value& object, const char* name, int& value) {
    if (!object.IsObject())
        return false;
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd())
        return false;
    // A number beyond int range is not clamped as a text would be: 3000000000 fails IsInt and ends
    // in false, while "3000000000" is read as INT_MAX.
    if (member->value.IsInt()) {
        value = member->value.GetInt();
        return true;
    }
    if (member->value.IsString()) {
        value = decimalOf(member->value.GetString());
        return true;
    }
    return false;
}

std::string textMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject())
        return {};
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString())
        return {};
    // Passing the length keeps zero bytes inside the string, which a copy from the bare pointer
    // would cut off.
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

}  // namespace net
