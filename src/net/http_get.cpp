#include "net/http_get.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "framework/app.h"
#include "framework/handle.h"
#include "net/http_body.h"
#include "net/text_codec.h"

namespace net {
namespace {

using InternetHandle = fw::UniqueHandle<HINTERNET, ::InternetCloseHandle>;

// Without these a server that accepts and never answers holds the caller
// (the GUI thread during start-up) for the platform's default of minutes.
constexpr DWORD kConnectTimeoutMs = 3000;
constexpr DWORD kSendTimeoutMs = 3000;
constexpr DWORD kReceiveTimeoutMs = 3000;
// Upper bound of one read, whatever the platform says is available.
constexpr DWORD kMaxChunkBytes = 64 * 1024;
constexpr DWORD kHttpStatusOk = 200;

struct Target {
    std::wstring host;
    INTERNET_PORT port;
    std::wstring object;  // path and query, exactly as the caller built the query
    bool secure;
};

std::optional<Target> SplitUrl(const std::wstring& url)
{
    // Browser mode leaves everything after "?" alone.
    DWORD length = static_cast<DWORD>(url.size() * 3 + 1);
    std::wstring canonical(length, L'\0');
    if (!::InternetCanonicalizeUrlW(url.c_str(), canonical.data(), &length, ICU_BROWSER_MODE)) {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        canonical.assign(length + 1, L'\0');
        if (!::InternetCanonicalizeUrlW(url.c_str(), canonical.data(), &length, ICU_BROWSER_MODE))
            return std::nullopt;
    }
    canonical.resize(length);

    // Non-zero lengths with null pointers: the parts are pointed to in place.
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlW(canonical.c_str(), length, 0, &parts) || parts.dwHostNameLength == 0)
        return std::nullopt;

    Target target;
    target.host.assign(parts.lpszHostName, parts.dwHostNameLength);
    target.port = parts.nPort;
    if (parts.lpszUrlPath) target.object.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo) target.object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.object.empty() || target.object.front() != L'/') target.object.insert(0, L"/");
    target.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
    return target;
}

void SetTimeouts(HINTERNET handle)
{
    const std::pair<DWORD, DWORD> timeouts[] = {
        {INTERNET_OPTION_CONNECT_TIMEOUT, kConnectTimeoutMs},
        {INTERNET_OPTION_SEND_TIMEOUT, kSendTimeoutMs},
        {INTERNET_OPTION_RECEIVE_TIMEOUT, kReceiveTimeoutMs},
    };
    for (auto [option, ms] : timeouts) ::InternetSetOptionW(handle, option, &ms, sizeof ms);
}

int ReadBody(HINTERNET request, HttpBody& received)
{
    std::vector<char> chunk;
    for (;;) {
        DWORD available = 0;
        if (!::InternetQueryDataAvailable(request, &available, 0, 0)) return kHttpTransportFailed;
        if (available == 0) return kHttpOk;
        chunk.resize(std::min(available, kMaxChunkBytes));
        DWORD read = 0;
        if (!::InternetReadFile(request, chunk.data(), static_cast<DWORD>(chunk.size()), &read))
            return kHttpTransportFailed;
        if (read == 0) return kHttpOk;
        if (!received.Append(chunk.data(), read)) return kHttpTransportFailed;
    }
}

int Fetch(const Target& target, HttpBody& received)
{
    const InternetHandle root(
        ::InternetOpenW(fw::ModuleBaseName().c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!root) return kHttpTransportFailed;
    SetTimeouts(root);
    const InternetHandle connection(::InternetConnectW(root, target.host.c_str(), target.port, nullptr, nullptr,
                                                       INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return kHttpTransportFailed;
    const DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | (target.secure ? INTERNET_FLAG_SECURE : 0);
    const InternetHandle request(
        ::HttpOpenRequestW(connection, L"GET", target.object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (!request) return kHttpTransportFailed;
    SetTimeouts(request);
    if (!::HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return kHttpTransportFailed;

    DWORD status = 0, size = sizeof status;
    if (!::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != kHttpStatusOk)
        return kHttpBadStatus;
    return ReadBody(request, received);
}

}  // namespace

int HttpGet(std::wstring url, std::wstring& body)
{
    if (url.empty()) return kHttpEmptyUrl;
    const std::optional<Target> target = SplitUrl(url);
    if (!target) return kHttpBadUrl;
    HttpBody received;
    const int result = Fetch(*target, received);
    // Decoded once, so that a character split between reads and the bytes
    // after a zero byte come through.
    body += Widen(received.bytes(), CP_THREAD_ACP);
    return result;
}

}  // namespace net
