#pragma once

#include <memory>

#include "engine/platform/http_client.h"

namespace eng {

// The real transport: libcurl on one worker thread, requests sent one after
// another in the order given. Only http and https URLs are read, and
// redirects are followed to those two schemes only; a connection that does
// not open in 10 s or a transfer that takes over 30 s fails. Destroying it
// aborts the transfer under way and drops the requests not yet sent.
std::unique_ptr<HttpTransport> createCurlTransport();

}  // namespace eng
