// Usage statistics sent at start-up. The requests go out on a thread of
// their own, so the caller (the control panel's initialisation on the GUI
// thread) never waits for the statistics server. Needs the application
// object with its registry key set, for the client UID and the version last
// reported; those are read, and the version kept, on the calling thread, so
// the sending thread touches nothing but the network.
#pragma once
#include <string>

#include "framework/handle.h"

namespace net {

// The name of the thread that sends the start-up events.
inline constexpr wchar_t kStartupEventsThread[] = L"usage events";

// Sends "active_today", then "first_active" on the first start ever or
// "active_update" when conf.ini's "version" differs from the one last
// reported, one after the other in that order, and keeps that version in the
// profile whatever the server does. Returns at once with the sending thread,
// which ends after the last reply or time-out (or with the process); nobody
// needs to wait for it. When no thread can be made, the events are sent
// before it returns, and the handle is empty.
fw::KernelHandle SendStartupEvents();

// Sends one event with the client's facts, read afresh, and waits for the
// reply, which is ignored.
void SendStatEvent(std::wstring event);

}  // namespace net
