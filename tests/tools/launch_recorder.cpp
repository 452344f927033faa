// Stands in for the web browser: a test registers it as the program that
// opens pages ("App Paths") and reads what it was asked to open. Each start
// appends one UTF-8 line to launches.txt beside the recorder:
//   show=<the show command it was started with><TAB><argument count>{<TAB><argument>}
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    std::string out(::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
    out.resize(out.empty() ? 0 : out.size() - 1);
    return out;
}

std::wstring LogPath()
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    return path.substr(0, path.rfind(L'\\') + 1) + L"launches.txt";
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    ::GetStartupInfoW(&startup);
    const int show = (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1;

    int count = 0;
    wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::string line = "show=" + std::to_string(show) + "\t" + std::to_string(count > 0 ? count - 1 : 0);
    for (int i = 1; i < count; ++i) line += "\t" + Utf8(args[i]);
    ::LocalFree(args);
    line += "\n";

    if (FILE* log = ::_wfopen(LogPath().c_str(), L"ab")) {
        std::fwrite(line.data(), 1, line.size(), log);
        std::fclose(log);
    }
    return 0;
}
