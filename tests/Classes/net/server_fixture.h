#pragma once

// Shared by the online clients' suites: what the servers would check in a
// request, computed without the game's own MD5 and form encoding.

#include <botan/hash.h>
#include <botan/hex.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net/ServerSettings.h"

namespace server_test {

// The hex MD5 of `text`, by Botan.
inline std::string botanMd5Hex(const std::string& text) {
    std::unique_ptr<Botan::HashFunction> md5 = Botan::HashFunction::create("MD5");
    md5->update(text);
    return Botan::hex_encode(md5->final(), false);
}

// The hex MD5 of the request id followed by the signing key.
inline std::string expectedSignature(const std::string& requestId) {
    return botanMd5Hex(requestId + net::signingKey());
}

// The name=value pairs of a form body or a query, in order, decoded as a
// server reads them ("+" a space, "%XX" a byte).
inline std::vector<std::pair<std::string, std::string>> formFields(const std::string& text) {
    auto decode = [](const std::string& part) {
        std::string out;
        for (size_t i = 0; i < part.size(); ++i) {
            if (part[i] == '+') {
                out += ' ';
            } else if (part[i] == '%' && i + 2 < part.size() && std::isxdigit(part[i + 1]) &&
                       std::isxdigit(part[i + 2])) {
                out += static_cast<char>(std::stoi(part.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += part[i];
            }
        }
        return out;
    };
    std::vector<std::pair<std::string, std::string>> fields;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string field = text.substr(start, end - start);
        const size_t equals = field.find('=');
        fields.emplace_back(decode(field.substr(0, equals)),
                            equals == std::string::npos ? "" : decode(field.substr(equals + 1)));
        start = end + 1;
    }
    return fields;
}

// Whether `text` holds the signing key anywhere (it must never be sent or logged).
inline bool holdsKey(const std::string& text) {
    return text.find(net::signingKey()) != std::string::npos;
}

}  // namespace server_test
