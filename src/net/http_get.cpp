#include "net/http_get.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "framework/app.h"
#include "framework/handle.h"
#include "framework/thread.h"
#include "net/http_body.h"
#include "net/text_codec.h"
#include "net/web_address.h"
#include "net/wininet_api.h"

namespace net {
namespace {

// Only reached once HttpGet found WinINet complete.
const WinInet& Api() { return *Inet(); }

void CloseInternetHandle(HINTERNET handle) { Api().InternetCloseHandle(handle); }

using InternetHandle = fw::UniqueHandle<HINTERNET, CloseInternetHandle>;

// Without these a server that accepts and never answers holds the caller
// (the thread of the usage events or of the update check) for the
// platform's default of minutes.
constexpr DWORD kConnectTimeoutMs = 3000;
constexpr DWORD kSendTimeoutMs = 3000;
constexpr DWORD kReceiveTimeoutMs = 3000;
// The time-outs above bound each wait, not a server that sends a byte of its
// headers or body now and then: the caller stops waiting for the whole
// exchange, redirects included, after this long.
constexpr DWORD kTransferDeadlineMs = 12000;
// Upper bound of one read, whatever the platform says is available.
constexpr DWORD kMaxChunkBytes = 64 * 1024;
constexpr DWORD kHttpStatusOk = 200;
// Redirects are followed here, not by the platform: Wine's WinINet follows a
// server that redirects to itself without end, which held the start for good.
// A browser gives up after about as many hops.
constexpr int kMaxRedirects = 10;
constexpr DWORD kRedirectStatuses[] = {301, 302, 303, 307, 308};
// Fetch's own result: `next` holds the address the server sent us to.
constexpr int kRedirected = 1;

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
    if (!Api().InternetCanonicalizeUrlW(url.c_str(), canonical.data(), &length, ICU_BROWSER_MODE)) {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        canonical.assign(length + 1, L'\0');
        if (!Api().InternetCanonicalizeUrlW(url.c_str(), canonical.data(), &length, ICU_BROWSER_MODE))
            return std::nullopt;
    }
    canonical.resize(length);

    // Non-zero lengths with null pointers: the parts are pointed to in place.
    URL_COMPONENTSW parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = parts.dwUrlPathLength = parts.dwExtraInfoLength = 1;
    if (!Api().InternetCrackUrlW(canonical.c_str(), length, 0, &parts) || parts.dwHostNameLength == 0)
        return std::nullopt;

    // Any other scheme would still become an HTTP request, to whatever host
    // and port the address names.
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return std::nullopt;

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
    for (auto [option, ms] : timeouts) Api().InternetSetOptionW(handle, option, &ms, sizeof ms);
}

int ReadBody(HINTERNET request, HttpBody& received)
{
    std::vector<char> chunk;
    for (;;) {
        DWORD available = 0;
        if (!Api().InternetQueryDataAvailable(request, &available, 0, 0)) return kHttpTransportFailed;
        if (available == 0) return kHttpOk;
        chunk.resize(std::min(available, kMaxChunkBytes));
        DWORD read = 0;
        if (!Api().InternetReadFile(request, chunk.data(), static_cast<DWORD>(chunk.size()), &read))
            return kHttpTransportFailed;
        if (read == 0) return kHttpOk;
        if (!received.Append(chunk.data(), read)) return kHttpTransportFailed;
    }
}

std::optional<std::wstring> LocationOf(HINTERNET request)
{
    DWORD bytes = 0;
    if (Api().HttpQueryInfoW(request, HTTP_QUERY_LOCATION, nullptr, &bytes, nullptr) ||
        ::GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return std::nullopt;
    std::wstring location(bytes / sizeof(wchar_t) + 1, L'\0');
    bytes = static_cast<DWORD>(location.size() * sizeof(wchar_t));
    if (!Api().HttpQueryInfoW(request, HTTP_QUERY_LOCATION, location.data(), &bytes, nullptr)) return std::nullopt;
    location.resize(bytes / sizeof(wchar_t));
    return location;
}

// The address a Location header names, absolute or relative to base.
std::optional<std::wstring> Resolve(const std::wstring& base, const std::wstring& location)
{
    DWORD length = static_cast<DWORD>(base.size() + location.size() + 1);
    std::wstring url(length, L'\0');
    if (!Api().InternetCombineUrlW(base.c_str(), location.c_str(), url.data(), &length, ICU_BROWSER_MODE)) {
        if (::GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
        url.assign(length + 1, L'\0');
        if (!Api().InternetCombineUrlW(base.c_str(), location.c_str(), url.data(), &length, ICU_BROWSER_MODE))
            return std::nullopt;
    }
    url.resize(length);
    return url;
}

int Fetch(const Target& target, HttpBody& received, std::wstring& next)
{
    const InternetHandle root(
        Api().InternetOpenW(fw::ModuleBaseName().c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!root) return kHttpTransportFailed;
    SetTimeouts(root);
    const InternetHandle connection(Api().InternetConnectW(root, target.host.c_str(), target.port, nullptr, nullptr,
                                                       INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return kHttpTransportFailed;
    // Nothing of the user's internet session goes along or stays behind: no
    // cookies sent or stored, no automatic logon, no cached replies.
    const DWORD flags = INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_AUTO_REDIRECT | INTERNET_FLAG_NO_COOKIES |
                        INTERNET_FLAG_NO_AUTH | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                        (target.secure ? INTERNET_FLAG_SECURE : 0);
    const InternetHandle request(
        Api().HttpOpenRequestW(connection, L"GET", target.object.c_str(), nullptr, nullptr, nullptr, flags, 0));
    if (!request) return kHttpTransportFailed;
    SetTimeouts(request);
    if (!Api().HttpSendRequestW(request, nullptr, 0, nullptr, 0)) return kHttpTransportFailed;

    DWORD status = 0, size = sizeof status;
    if (!Api().HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
        return kHttpBadStatus;
    if (std::find(std::begin(kRedirectStatuses), std::end(kRedirectStatuses), status) !=
        std::end(kRedirectStatuses)) {
        const auto location = LocationOf(request);
        if (!location) return kHttpBadStatus;
        next = *location;
        return kRedirected;
    }
    if (status != kHttpStatusOk) return kHttpBadStatus;
    return ReadBody(request, received);
}

// One call's exchange with the server, run on a thread of its own. The
// caller reads it only once that thread has ended; when it stops waiting it
// leaves the transfer to the thread, which ends on its own later.
struct Transfer {
    std::wstring url;
    std::optional<Target> target;
    HttpBody received;
    int result = kHttpBadStatus;
};

void Run(Transfer& transfer)
{
    for (int hop = 0; transfer.target && hop <= kMaxRedirects; ++hop) {
        std::wstring location;
        transfer.result = Fetch(*transfer.target, transfer.received, location);
        if (transfer.result != kRedirected) return;
        // A redirect that leads nowhere, off the web or from https down to
        // http, or one too many, ends as a bad status.
        transfer.result = kHttpBadStatus;
        auto next = Resolve(transfer.url, location);
        if (next && !MayFollowRedirect(ToU16(transfer.url), ToU16(*next))) next.reset();
        transfer.target = next ? SplitUrl(*next) : std::nullopt;
        if (next) transfer.url = *next;
    }
}

DWORD WINAPI TransferThread(void* param)
{
    const std::unique_ptr<std::shared_ptr<Transfer>> transfer(static_cast<std::shared_ptr<Transfer>*>(param));
    Run(**transfer);
    return 0;
}

}  // namespace

int HttpGet(std::wstring url, std::wstring& body)
{
    if (url.empty()) return kHttpEmptyUrl;
    if (!Inet()) return kHttpTransportFailed;
    std::optional<Target> target = SplitUrl(url);
    if (!target) return kHttpBadUrl;
    const auto transfer = std::make_shared<Transfer>(Transfer{std::move(url), std::move(target), {}, kHttpBadStatus});
    auto* shared = new std::shared_ptr<Transfer>(transfer);
    const fw::KernelHandle thread = fw::StartNamedThread(L"http transfer", TransferThread, shared);
    if (!thread) {
        delete shared;
        Run(*transfer);
    } else if (::WaitForSingleObject(thread, kTransferDeadlineMs) != WAIT_OBJECT_0) {
        return kHttpTransportFailed;
    }
    // Decoded once, so that a character split between reads and the bytes
    // after a zero byte come through.
    body += Widen(transfer->received.bytes(), CP_THREAD_ACP);
    return transfer->result;
}

}  // namespace net
