/*
 * Opens pages for the user in two ways. OpenWebPage passes a site address through SitePageAddress
 * and hands the result to the shell's own handler. StartBrowser runs the executable that
 * BrowserPath finds, passing the parameters given to it. BrowserPath prefers the machine's App
 * Paths entry, accepted only as an existing file named by a full path. Otherwise it falls back to
 * the system directory. The registry is read again on every call.
 */
#include "net/web_pages.h"

#include <windows.h>
#include <shellapi.h>

#include "net/text_codec.h"
#include "net/web_address.h"

namespace net {
namespace {

// Only the machine's entry: the user's own one is no more trustworthy than
// a file beside the program.
constexpr wchar_t kBrowserAppPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";
// This is appended straight to the system directory, which GetSystemDirectoryW returns without a
// trailing backslash.
constexpr wchar_t kBrowserFile[] = L"\\iexplore.exe";

bool IsFullPath(const std::wstring& path)
{
    // OR-ing 0x20 folds an ASCII capital to lowercase. "C:\x" and "\\server\share" pass, while a
    // bare "x.exe" or a drive-relative "C:x" fails.
    const bool drive = path.size() >= 3 && ((path[0] | 0x20) >= L'a' && (path[0] | 0x20) <= L'z') &&
                       path[1] == L':' && path[2] == L'\\';
    const bool share = path.size() >= 3 && path[0] == L'\\' && path[1] == L'\\';
    return drive || share;
}

bool IsFile(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring RegisteredBrowser()
{
    DWORD bytes = 0;
    // A REG_EXPAND_SZ value comes back expanded, as REG_SZ.
    constexpr DWORD kFlags = RRF_RT_REG_SZ;
    // The first call passes no buffer and only learns the size in bytes, terminator included.
    // Anything under one wchar_t leaves no usable text.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kBrowserAppPath, nullptr, kFlags, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    std::wstring path(bytes / sizeof(wchar_t), L'\0');
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kBrowserAppPath, nullptr, kFlags, nullptr, path.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    // The buffer was sized to hold the terminator, so the text is cut at its first null.
    path.resize(::wcsnlen(path.c_str(), path.size()));
    // An App Paths value may be stored in quotes; they come off before the path checks.
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
    return IsFullPath(path) && IsFile(path) ? path : std::wstring();
}

}  // namespace

void OpenWebPage(const std::wstring& address)
{
    const auto page = SitePageAddress(ToU16(address));
    if (!page) return;
    ::ShellExecuteW(nullptr, L"open", FromU16(*page).c_str(), nullptr, nullptr, SW_SHOW);
}

std::wstring BrowserPath()
{
    std::wstring path = RegisteredBrowser();
    if (!path.empty()) return path;
    wchar_t system[MAX_PATH] = {};
    const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
    // Zero means the call failed, and a result of MAX_PATH or more is the size the directory would
    // need, so the buffer does not hold it.
    if (n == 0 || n >= MAX_PATH) return {};
    return std::wstring(system, n) + kBrowserFile;
}

void StartBrowser(const std::wstring& parameters)
{
    const std::wstring browser = BrowserPath();
    if (browser.empty()) return;
    ::ShellExecuteW(nullptr, L"open", browser.c_str(), parameters.empty() ? nullptr : parameters.c_str(), nullptr,
                    SW_SHOWMAXIMIZED);
}

}  // namespace net
