// conf.ini beside the test executable, where the program under test looks
// for it.
#pragma once

#include <windows.h>

#include <string>

namespace lumi_test {

inline std::string ConfPath()
{
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const std::string path = exe;
    return path.substr(0, path.rfind('\\') + 1) + "conf.ini";
}

}  // namespace lumi_test
