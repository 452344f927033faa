// Start with Windows: the Run value "lumivane" holds the running
// executable's full path, and conf.ini's "autoStart" remembers the choice
// ("0" off, anything else on) for the next start, which applies it again.
#pragma once

namespace tray {

// Writes the Run value (machine-wide, or per-user when the machine-wide key
// cannot be opened for writing), then "autoStart" = "1". Returns 0.
int EnableAutoStart();
// Deletes the Run value from both keys where permitted, then writes
// "autoStart" = "0". Returns 0.
int DisableAutoStart();

// The choice stored in conf.ini: only "0" turns auto-start off.
bool AutoStartWanted();

}  // namespace tray
