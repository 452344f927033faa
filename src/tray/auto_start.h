// Start with Windows: the per-user Run value "lumivane" holds the running
// executable's full path in quotes, and conf.ini's "autoStart" remembers the
// choice ("0" off, anything else on) for the next start, which applies it
// again.
#pragma once

namespace tray {

// Writes the per-user Run value, deletes a machine-wide one that starts this
// executable (where permitted), then writes "autoStart" = "1". Returns 0.
int EnableAutoStart();
// Deletes the per-user Run value and a machine-wide one that starts this
// executable (where permitted), then writes "autoStart" = "0". Returns 0.
int DisableAutoStart();

// The choice stored in conf.ini: only "0" turns auto-start off.
bool AutoStartWanted();

}  // namespace tray
