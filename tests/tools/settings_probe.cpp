// Drives the settings store from the command line, so that tests can watch
// conf.ini and the registry from outside while the real code writes them.
//   settings_probe conf-read KEY | conf-write KEY VALUE
//   settings_probe profile-read-int KEY | profile-write-int KEY N
//   settings_probe profile-read-str KEY | profile-write-str KEY VALUE
// Reads print the value on one line. Exit code 64 for a malformed call.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/app.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

std::string Utf8(const std::wstring& text)
{
    std::string out(::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

std::wstring Wide(const char* text)
{
    std::wstring out(::MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text, -1, out.data(), static_cast<int>(out.size()));
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    fw::App app;
    app.SetRegistryKey(settings::kRegistryKey);
    const std::string cmd = argc > 1 ? argv[1] : "";
    const std::wstring key = argc > 2 ? Wide(argv[2]) : L"";

    if (cmd == "conf-read" && argc == 3) {
        char buffer[settings::kConfValueBufferSize];
        settings::ReadConfValue(argv[2], buffer);
        std::printf("%s\n", buffer);
    } else if (cmd == "conf-write" && argc == 4) {
        settings::WriteConfValue(argv[2], argv[3]);
    } else if (cmd == "profile-read-int" && argc == 3) {
        std::printf("%d\n", app.GetProfileInt(settings::kProfileSection, key.c_str(), 0));
    } else if (cmd == "profile-write-int" && argc == 4) {
        app.WriteProfileInt(settings::kProfileSection, key.c_str(), std::atoi(argv[3]));
    } else if (cmd == "profile-read-str" && argc == 3) {
        std::printf("%s\n", Utf8(app.GetProfileString(settings::kProfileSection, key.c_str())).c_str());
    } else if (cmd == "profile-write-str" && argc == 4) {
        app.WriteProfileString(settings::kProfileSection, key.c_str(), Wide(argv[3]).c_str());
    } else {
        std::fprintf(stderr, "usage: settings_probe conf-read|conf-write|profile-read-int|profile-write-int|"
                             "profile-read-str|profile-write-str KEY [VALUE]\n");
        return 64;
    }
    return 0;
}
