// Every key of the settings file (section "conf", narrow text) and of the
// application profile (section "Config"), listed once.
#pragma once

namespace settings {

// conf.ini, section "conf"
constexpr const char kConfSection[] = "conf";
constexpr const char kAutoStart[] = "autoStart";    // "1" on, "0" off; missing counts as on
constexpr const char kMshow[] = "mshow";            // "1" once the warning popup was closed
constexpr const char kVersion[] = "version";        // supplied with the installation
constexpr const char kChannel[] = "channel";        // supplied with the installation
constexpr const char kStatServer[] = "statServer";  // scheme://host:port of the statistics server
constexpr const char kUpdateServer[] = "updateServer";  // base address of the update server
constexpr const char kSite[] = "site";              // base address of the product web site
constexpr const char kGammaCheck[] = "gammaCheck";  // seconds between ramp checks, 0 = none
constexpr const char kHotkeys[] = "hotkeys";        // "0" turns the hotkeys off
constexpr const char kSchedule[] = "schedule";      // "1": the level follows the night schedule
constexpr const char kLatitude[] = "latitude";      // decimal degrees, north positive
constexpr const char kLongitude[] = "longitude";    // decimal degrees, east positive
constexpr const char kNightStart[] = "nightStart";  // local "HH:MM", used without a place
constexpr const char kNightEnd[] = "nightEnd";      // local "HH:MM", used without a place
constexpr const char kNightLevel[] = "nightLevel";  // 0..100
constexpr const char kDayLevel[] = "dayLevel";      // 0..100
constexpr const char kTransition[] = "transition";  // minutes, 0..180
constexpr const char kFullScreenPause[] = "fullscreenPause";  // "1": a full-screen window's display goes untinted
constexpr const char kLanguage[] = "language";  // "zh" or "en"; otherwise the user's UI language decides

// Addresses used when conf.ini names none. They point at no real third party;
// the update server and the site are reached over https.
constexpr const char kDefaultStatServer[] = "http://127.0.0.1:8081";
constexpr const char kDefaultUpdateServer[] = "https://update.lumivane.example";
constexpr const char kDefaultSite[] = "https://www.lumivane.example";

// Application profile: HKCU\Software\<kRegistryKey>\<application name>\Config
constexpr const wchar_t kRegistryKey[] = L"应用程序向导生成的本地应用程序";
constexpr const wchar_t kProfileSection[] = L"Config";
constexpr const wchar_t kPos[] = L"Pos";                        // DWORD: last filter level
constexpr const wchar_t kUid[] = L"UID";                        // string: client identifier
constexpr const wchar_t kCurrentVersion[] = L"CurrentVersion";  // string: version last reported
constexpr const wchar_t kBasePrefix[] = L"Base:";  // + a monitor's identity, binary: its own ramp

}  // namespace settings
