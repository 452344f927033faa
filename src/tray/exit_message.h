// The registered window message that asks a running copy to end as its Exit
// command does (base ramp back, icon removed, exit code 0). The setup and
// the uninstaller broadcast it before they replace or remove the files;
// scripts/build hands this name to the installer script.
#pragma once

constexpr wchar_t kExitMessageName[] = L"Lumivane.Exit";
