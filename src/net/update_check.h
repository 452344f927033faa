// The update check: once per start, on a thread of its own, ask the update
// server for the latest version and offer its download page when it is newer
// than conf.ini's "version". Touches no window of the GUI thread.
#pragma once
#include <windows.h>

#include <string>

namespace net {

// The name of the check's thread.
inline constexpr wchar_t kUpdateCheckThread[] = L"update check";

// Starts the check and returns at once; nobody waits for the thread, and a
// pending request or an open offer ends with the process.
void StartUpdateCheck();

// The thread's entry: one check, then 0.
DWORD WINAPI UpdateCheckThread(void* unused);

// Percent escapes decoded in the ANSI bytes of text, the result read as UTF-8.
std::wstring PercentDecodeUtf8(const std::wstring& text);

}  // namespace net
