// The application object: one per process, constructed statically. WinMain
// hands control to Run(), which calls InitInstance and, when that returns
// FALSE, goes straight to ExitInstance, as a dialog-based program does.
//
// The application name is the executable's base name, and the per-user
// profile lives at HKCU\Software\<registry key>\<application name>\<section>
// once SetRegistryKey has been called.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace fw {

class Window;

class App {
public:
    App();
    virtual ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Instance();
    // The module holding the resources (the executable).
    static HINSTANCE ResourceModule();

    // Called by WinMain: the exit code of the process.
    int Run(HINSTANCE instance);

    const std::wstring& AppName() const { return appName_; }
    void SetRegistryKey(const wchar_t* key);

    // Integers are DWORD values, strings REG_SZ values. A missing value reads
    // as the default; writes report success.
    int GetProfileInt(const wchar_t* section, const wchar_t* key, int defaultValue) const;
    bool WriteProfileInt(const wchar_t* section, const wchar_t* key, int value) const;
    std::wstring GetProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* defaultValue = L"") const;
    bool WriteProfileString(const wchar_t* section, const wchar_t* key, const wchar_t* value) const;
    // REG_BINARY values; empty when missing or of another type.
    std::vector<unsigned char> GetProfileBinary(const wchar_t* section, const wchar_t* key) const;
    bool WriteProfileBinary(const wchar_t* section, const wchar_t* key, const void* data, DWORD bytes) const;

    // The registry path of a profile section below HKCU, e.g. for tests.
    std::wstring SectionKeyPath(const wchar_t* section) const;

    HWND MainWindow() const;
    void SetMainWindow(Window* window) { mainWindow_ = window; }

protected:
    virtual BOOL InitInstance() { return FALSE; }
    virtual int ExitInstance() { return 0; }

private:
    bool WriteProfileValue(const wchar_t* section, const wchar_t* key, DWORD type, const void* data,
                           DWORD bytes) const;

    Window* mainWindow_ = nullptr;
    std::wstring appName_;
    std::wstring registryKey_;
};

// Name of the running executable without folder and extension.
std::wstring ModuleBaseName();

}  // namespace fw
