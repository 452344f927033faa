// The panel and the tip as the host creates them, over a display that
// carries the identity ramp, with a profile of the test's own.
#pragma once
#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "filter/display_ramp.h"
#include "framework/app.h"
#include "message_pump.h"
#include "panel/form1.h"
#include "panel/form2.h"
#include "resource.h"
#include "settings/keys.h"

namespace lumi_test {

// Each derived test passes its own registry key. SetUp empties that profile and sets the identity
// ramp. Start creates both forms and shows the panel. TearDown destroys the windows before freeing
// the objects, then restores the ramp and empties the profile again.
class PanelFixture : public ::testing::Test {
protected:
    explicit PanelFixture(const wchar_t* registryKey) : m_key(registryKey) {}

    void SetUp() override
    {
        CleanProfile();
        app.SetRegistryKey(m_key.c_str());
        WriteDisplayRamp(IdentityRamp());
    }

    void TearDown() override
    {
        // Windows are destroyed while their objects still exist; the hwnd check skips a form that
        // was never created, or whose creation failed partway through Start.
        for (fw::Window* w : {static_cast<fw::Window*>(form1.get()), static_cast<fw::Window*>(form2.get())})
            if (w && w->hwnd()) ::DestroyWindow(w->hwnd());
        form1.reset();
        form2.reset();
        // g_pForm2 is cleared so that nothing reaches the freed Form2 through it.
        g_pForm2 = nullptr;
        WriteDisplayRamp(IdentityRamp());
        CleanProfile();
    }

    // Deletes the whole tree HKEY_CURRENT_USER\Software\<key>.
    void CleanProfile() const { ::RegDeleteTreeW(HKEY_CURRENT_USER, (L"Software\\" + m_key).c_str()); }

    void Start()
    {
        form1 = std::make_unique<Form1>();
        ASSERT_TRUE(form1->Create(IDD_FORM1));
        form2 = std::make_unique<Form2>();
        ASSERT_TRUE(form2->Create(IDD_FORM2));
        g_pForm2 = form2.get();
        ::ShowWindow(*form1, SW_SHOWNORMAL);
        // The panel is shown before Start is called.
        form1->Start();  // as the host does once the panel is shown
        Pump();
    }

    // Lets the fade finish, so that only the test's events write ramps.
    void FinishFade()
    {
        // This waits at most 100 rounds of 100 ms, about 10 s, for the fade to end.
        for (int i = 0; i < 100 && form1->FadeRunning(); ++i) Pump(100);
        ASSERT_FALSE(form1->FadeRunning());
    }

    void ExpectDisplayAtLevel(int level) const
    {
        // The ramp read from the display is compared with IdentityRow(level); an empty difference
        // means they match.
        const std::string difference = RampDifference(ReadDisplayRamp(), IdentityRow(level));
        EXPECT_TRUE(difference.empty()) << "level " << level << ": " << difference;
    }

    void ExpectBaseRamp() const
    {
        const std::string difference = RampDifference(ReadDisplayRamp(), IdentityRamp());
        EXPECT_TRUE(difference.empty()) << difference;
    }

    std::optional<int> SavedPos() const
    {
        DWORD value = 0, size = sizeof value;
        // RRF_RT_REG_DWORD accepts only a DWORD value; a missing value or one of another type
        // gives nullopt, so "never saved" is told apart from 0.
        if (::RegGetValueW(HKEY_CURRENT_USER, app.SectionKeyPath(settings::kProfileSection).c_str(), settings::kPos,
                           RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return static_cast<int>(value);
    }

    void SetSavedPos(int level) { app.WriteProfileInt(settings::kProfileSection, settings::kPos, level); }

    HWND Slider() const { return ::GetDlgItem(*form1, IDC_LEVEL_SLIDER); }

    fw::App app;
    std::unique_ptr<Form1> form1;
    std::unique_ptr<Form2> form2;

private:
    std::wstring m_key;
};

}  // namespace lumi_test
