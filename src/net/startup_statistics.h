// Usage statistics sent at start-up. Blocking: each request waits for the
// statistics server (bounded by the fetch's time-outs), so call it where the
// start may wait, e.g. during the control panel's initialisation on the GUI
// thread. Needs the application object with its registry key set, for the
// client UID and the version last reported.
#pragma once
#include <string>

namespace net {

// Sends "active_today", then "first_active" on the first start ever or
// "active_update" when conf.ini's "version" differs from the one last
// reported, and keeps that version in the profile whatever the server did.
void SendStartupEvents();

// Sends one event with the client's facts, read afresh; the reply is ignored.
void SendStatEvent(std::wstring event);

}  // namespace net
