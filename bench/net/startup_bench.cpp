// Under Wine: how long the start-up statistics keep their sending thread
// busy (a first start: two requests) when the statistics server is refused
// or blackholed, against a server on the same machine that answers at once,
// in one run. Prints the medians and their ratios.
#include <winsock2.h>  // before windows.h, for the local servers

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/app.h"
#include "local_server.h"
#include "net/startup_statistics.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

constexpr int kFastRounds = 9;
constexpr int kSlowRounds = 3;  // each one waits out the time-outs

double SecondsForFirstStart(const fw::App& app, const std::string& server)
{
    settings::WriteConfValue(settings::kStatServer, server.c_str());
    ::RegDeleteKeyValueW(HKEY_CURRENT_USER, app.SectionKeyPath(settings::kProfileSection).c_str(),
                         settings::kCurrentVersion);
    const auto start = std::chrono::steady_clock::now();
    const fw::KernelHandle thread = net::SendStartupEvents();
    if (thread) ::WaitForSingleObject(thread, INFINITE);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(const fw::App& app, const std::string& server, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) times.push_back(SecondsForFirstStart(app, server));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

}  // namespace

int main()
{
    fw::App app;
    app.SetRegistryKey(settings::kRegistryKey);
    settings::WriteConfValue(settings::kVersion, "1.0");

    const nettest::LocalServer answering({200, ""});
    const nettest::SilentListener blackhole;
    const std::string refused = "http://127.0.0.1:" + std::to_string(nettest::RefusedPort());

    const double fast = Median(app, answering.Address(), kFastRounds);
    const double down = Median(app, refused, kFastRounds);
    const double silent = Median(app, "http://127.0.0.1:" + std::to_string(blackhole.port()), kSlowRounds);

    std::printf("start-up statistics, first start (2 requests), median seconds:\n");
    std::printf("  server answers at once: %.3f\n", fast);
    std::printf("  server refused:         %.3f  (%.1f x answering)\n", down, down / fast);
    std::printf("  server blackholed:      %.3f  (%.1f x answering)\n", silent, silent / fast);
    const std::wstring profile = std::wstring(L"Software\\") + settings::kRegistryKey + L"\\" + app.AppName();
    ::RegDeleteTreeW(HKEY_CURRENT_USER, profile.c_str());
    return 0;
}
