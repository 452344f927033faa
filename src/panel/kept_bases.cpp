/*
 * Keeps each output's ramp bytes in the per-user profile under the monitor identity of its device
 * name, not the name itself; Now reads the schedule's clock.
 */
#include "panel/kept_bases.h"

#include "filter/gamma_adjustment.h"
#include "schedule/clock.h"
#include "settings/profile.h"

std::vector<unsigned char> CProfileBaseStore::Load(const std::wstring& device)
{
    return settings::KeptBase(MonitorIdentity(device));
}

void CProfileBaseStore::Save(const std::wstring& device, const std::vector<unsigned char>& bytes)
{
    settings::KeepBase(MonitorIdentity(device), bytes);
}

int64_t CProfileBaseStore::Now()
{
    return schedule::Now();
}
