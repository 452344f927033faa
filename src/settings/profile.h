// The values of the per-user application profile (section "Config"), read
// and written here only. Without an application object nothing is read
// (the defaults come back) or kept.
#pragma once

#include <string>
#include <vector>

namespace settings {

// "Pos": the level the user settled on last; 0 when none was kept.
int SavedLevel();
void SaveLevel(int level);

// "UID": the client's identifier; empty when none was kept.
std::wstring ClientUid();
void KeepClientUid(const std::wstring& uid);

// "CurrentVersion": the version last reported to the statistics server.
std::wstring ReportedVersion();
void KeepReportedVersion(const std::wstring& version);

// "Base:<monitor>": the monitor's own ramp as the filter stores it (binary,
// kept across runs); empty when none was kept.
std::vector<unsigned char> KeptBase(const std::wstring& monitor);
void KeepBase(const std::wstring& monitor, const std::vector<unsigned char>& bytes);

}  // namespace settings
