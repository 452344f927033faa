// A blocking HTTP GET of one absolute address over WinINet.
#pragma once
#include <string>

namespace net {

constexpr int kHttpOk = 0;                // status 200, body read to its end
constexpr int kHttpBadUrl = -1;           // the address cannot be split into host, port and object
constexpr int kHttpTransportFailed = -3;  // the internet layer failed, or the body was too large
constexpr int kHttpBadStatus = -4;        // the status was not 200, or could not be read
constexpr int kHttpEmptyUrl = -5;         // nothing to fetch; the network is not touched

// Appends the response body, decoded from the thread's ANSI code page, to
// body. After a transport failure body holds what arrived before it; after a
// bad status it is left as it was. Only http and https addresses are
// fetched. Redirects are followed up to ten times, to http or https and never
// from https to http; one more, or one elsewhere or without an address,
// counts as a bad status. No cookies are sent or kept, no logon is tried and
// nothing is cached.
// An exchange still going on after 12 s is given up (-3, body as it was).
int HttpGet(std::wstring url, std::wstring& body);

}  // namespace net
