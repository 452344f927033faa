// Who is asking: a fresh GUID text, the client UID kept in the profile, the
// OS name.
#pragma once
#include <string>

namespace net {

// 36 upper-case characters without braces; empty when no GUID can be made.
// Each call makes its own text: callers on different threads share nothing.
std::string NewGuidText();

// The profile's "UID"; when it is empty a new GUID text is made, stored and
// returned. A non-empty value is used unchanged, whatever it holds.
std::wstring GetClientUid();

// The name of the Windows version this process is told it runs on.
std::string GetOsName();

}  // namespace net
