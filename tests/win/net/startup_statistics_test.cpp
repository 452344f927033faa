// Start-up statistics and the client identity with the real profile and
// conf.ini, observed at a local statistics server.
#include <winsock2.h>  // before windows.h, for the test server

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "local_server.h"
#include "net/client_facts.h"
#include "net/client_identity.h"
#include "net/startup_statistics.h"
#include "net/text_codec.h"
#include "net_test_support.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

using nettest::LocalServer;

// Gets the OS name from net::OsNameFor for the running major and minor version, then
// percent-encodes its spaces, as the statistics request must carry it.
std::string EncodedOsName()
{
    OSVERSIONINFOW info = {};
    info.dwOSVersionInfoSize = sizeof info;
    ::GetVersionExW(&info);
    std::string name = net::OsNameFor(info.dwMajorVersion, info.dwMinorVersion);
    // Each pass searches again from the start; this ends because "%20" holds no space. For
    // example, "a b c" becomes "a%20b%20c".
    for (std::size_t at; (at = name.find(' ')) != std::string::npos;) name.replace(at, 1, "%20");
    return name;
}

// The request a start sends for event, as the server must see it.
std::string StatTarget(const std::string& version, const std::string& event, const std::string& channel,
                       const std::string& uid)
{
    const std::string os = EncodedOsName();
    // The expected query leaves cln empty and puts the same encoded OS name in both clv and clm.
    // Targets are compared as whole strings, so the order of the parameters matters too.
    return "/data/collect/submit?an=lumidesk&av=" + version + "&mc=" + event + "&c=" + channel + "&ic=" + uid +
           "&cln=&clp=windows&clv=" + os + "&clm=" + os;
}

// Starts the events and waits until the thread that sends them has ended.
void SendStartupEventsAndWait()
{
    // The returned handle is the sending thread; waiting for it to end means every request is in
    // the server's list before a test reads Targets.
    const fw::KernelHandle thread = net::SendStartupEvents();
    ASSERT_TRUE(thread);
    ASSERT_EQ(::WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
}

class StartupStatisticsTest : public nettest::ProfileTest {
protected:
    void SetUp() override
    {
        ProfileTest::SetUp();
        // The server address goes into conf.ini only after ProfileTest::SetUp has removed the old
        // file.
        settings::WriteConfValue(settings::kStatServer, server_.Address().c_str());
    }
    std::vector<std::string> Targets() const
    {
        std::vector<std::string> targets;
        for (const auto& request : server_.Requests()) targets.push_back(request.target);
        return targets;
    }
    // The stored UID is narrowed as UTF-8 so that it can be compared with query text and checked
    // by IsGuidText.
    std::string Uid() const { return net::Narrow(Profile(settings::kUid), CP_UTF8); }

    // Every request gets the same answer: status 200 with the body "thanks".
    LocalServer server_{{200, "thanks"}};
};

TEST_F(StartupStatisticsTest, FirstStartReportsTodayThenFirstActiveAndKeepsTheVersion)
{
    settings::WriteConfValue(settings::kVersion, "2.1.0");
    settings::WriteConfValue(settings::kChannel, "web");
    SendStartupEventsAndWait();

    // A first start must have made a GUID-shaped UID and stored it in the profile.
    ASSERT_TRUE(nettest::IsGuidText(Uid())) << Uid();
    const std::vector<std::string> expected = {StatTarget("2.1.0", "active_today", "web", Uid()),
                                               StatTarget("2.1.0", "first_active", "web", Uid())};
    // On a first start the order is active_today, then first_active, and the configured version is
    // stored afterwards.
    EXPECT_EQ(Targets(), expected);
    EXPECT_EQ(Profile(settings::kCurrentVersion), L"2.1.0");
}

TEST_F(StartupStatisticsTest, LaterStartWithTheSameVersionReportsOnlyToday)
{
    settings::WriteConfValue(settings::kVersion, "2.1.0");
    SetProfile(settings::kCurrentVersion, L"2.1.0");
    // No channel is written, so c= stays empty; the spaces in the UID reach the query as %20.
    SetProfile(settings::kUid, L"edited by hand");  // any non-empty UID is used as it is
    SendStartupEventsAndWait();
    SendStartupEventsAndWait();

    const std::string today = StatTarget("2.1.0", "active_today", "", "edited%20by%20hand");
    // The stored version matches the configured one, so each of the two starts sends active_today
    // alone, and the hand-made UID is not replaced.
    EXPECT_EQ(Targets(), std::vector<std::string>({today, today}));
    EXPECT_EQ(Profile(settings::kUid), L"edited by hand");
}

TEST_F(StartupStatisticsTest, AnyChangeOfVersionReportsAnUpdateOnce)
{
    struct Case {
        const wchar_t* before;
        const char* after;
    };
    // The cases cover an upgrade, a downgrade, a change of case only and a trailing space. Each
    // one must count as a change, so the versions are compared as exact text.
    const Case kCases[] = {{L"2.0.0", "2.1.0"}, {L"2.1.0", "2.0.0"}, {L"2.1.0b", "2.1.0B"}, {L"2.1.0 ", "2.1.0"}};
    for (const Case& c : kCases) {
        SetProfile(settings::kCurrentVersion, c.before);
        settings::WriteConfValue(settings::kVersion, c.after);
        // The requests of earlier cases are counted first, so each case checks only the ones it
        // sent itself.
        const std::size_t before = server_.Requests().size();
        SendStartupEventsAndWait();
        SendStartupEventsAndWait();

        const std::vector<std::string> all = Targets();
        const std::vector<std::string> sent(all.begin() + before, all.end());
        // The first start sees a changed version and sends active_today and active_update, then
        // stores the new version. The second start sees the same version and sends active_today
        // only, which makes three requests.
        const std::vector<std::string> expected = {StatTarget(c.after, "active_today", "", Uid()),
                                                   StatTarget(c.after, "active_update", "", Uid()),
                                                   StatTarget(c.after, "active_today", "", Uid())};
        EXPECT_EQ(sent, expected) << c.after;
        EXPECT_EQ(net::Narrow(Profile(settings::kCurrentVersion), CP_UTF8), c.after);
    }
}

TEST_F(StartupStatisticsTest, WithoutAVersionEveryStartIsAFirstStart)
{
    SendStartupEventsAndWait();
    SendStartupEventsAndWait();
    const std::string today = StatTarget("", "active_today", "", Uid());
    const std::string first = StatTarget("", "first_active", "", Uid());
    // With no version in conf.ini, each start sends active_today followed by first_active.
    EXPECT_EQ(Targets(), std::vector<std::string>({today, first, today, first}));
    // An empty string is stored, not "<missing>", yet the next start still counts as a first
    // start.
    EXPECT_EQ(Profile(settings::kCurrentVersion), L"");
}

TEST_F(StartupStatisticsTest, InstallerTextsTravelAsUtf8AndCannotForgeKeys)
{
    // The channel bytes appended below are in code page 936, so the UTF-8 expected below holds
    // only when that is the ANSI code page.
    ASSERT_EQ(::GetACP(), 936u) << "the tests run in the Simplified Chinese locale";
    {
        // The file is opened in binary append mode so that the \r\n is written as it stands and
        // the server key written by SetUp is kept.
        std::FILE* conf = std::fopen(nettest::ConfPath().c_str(), "ab");
        ASSERT_TRUE(conf);
        // 官网 in the ANSI code page, as an installer writes it.
        std::fputs("version=2.1 beta&mc=forged\r\nchannel=\xB9\xD9\xCD\xF8\r\n", conf);
        std::fclose(conf);
    }
    net::SendStatEvent(L"active_today");
    // The "&" and "=" in the version reach the query as %26 and %3D, so no second mc parameter
    // appears. The channel is converted from the ANSI code page to UTF-8 before it is
    // percent-encoded.
    EXPECT_EQ(Targets(), std::vector<std::string>({StatTarget("2.1%20beta%26mc%3Dforged", "active_today",
                                                              "%E5%AE%98%E7%BD%91", Uid())}));
}

TEST_F(StartupStatisticsTest, AServerThatIsDownLosesTheEventsButNotTheVersion)
{
    settings::WriteConfValue(settings::kVersion, "3.0");
    const nettest::SilentListener blackhole;
    // The first address refuses connections at once; the second is a listener that never answers,
    // so its requests end only by time-out.
    const std::string addresses[] = {
        "http://127.0.0.1:" + std::to_string(nettest::RefusedPort()),
        "http://127.0.0.1:" + std::to_string(blackhole.port()),
    };
    // The stored version is deleted each round so that every round takes the first-start path.
    for (const std::string& address : addresses) {
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, app_.SectionKeyPath(settings::kProfileSection).c_str(),
                             settings::kCurrentVersion);
        settings::WriteConfValue(settings::kStatServer, address.c_str());
        const auto start = std::chrono::steady_clock::now();
        SendStartupEventsAndWait();
        // Two requests, each bounded by the fetch's time-outs.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << address;
        // The version is kept even though neither event reached a server.
        EXPECT_EQ(Profile(settings::kCurrentVersion), L"3.0") << address;
        // A UID is still made and stored when the server is down.
        EXPECT_TRUE(nettest::IsGuidText(Uid()));
    }
}

TEST_F(StartupStatisticsTest, TheCallerGoesOnWhileASilentServerHoldsTheRequests)
{
    settings::WriteConfValue(settings::kVersion, "3.0");
    const nettest::SilentListener blackhole;
    settings::WriteConfValue(settings::kStatServer, ("http://127.0.0.1:" + std::to_string(blackhole.port())).c_str());
    const fw::KernelHandle thread = net::SendStartupEvents();
    ASSERT_TRUE(thread);
    // The server never answers, so the sending thread still waits for it
    // when the call has returned; the version is kept already.
    EXPECT_EQ(::WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(Profile(settings::kCurrentVersion), L"3.0");
    using GetThreadDescriptionFn = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    // GetThreadDescription is looked up through GetProcAddress rather than linked, so a kernel32
    // without it fails the ASSERT below instead of failing to load.
    const auto describe = reinterpret_cast<GetThreadDescriptionFn>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    ASSERT_TRUE(describe);
    PWSTR name = nullptr;
    ASSERT_TRUE(SUCCEEDED(describe(thread, &name)));
    EXPECT_STREQ(name, net::kStartupEventsThread);
    ::LocalFree(name);
    // The requests' time-outs end it.
    EXPECT_EQ(::WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
}

class ClientIdentityTest : public nettest::ProfileTest {};

TEST_F(ClientIdentityTest, TheUidIsMadeOnceAndKept)
{
    // The first call makes a UID and stores it in the profile; the second call must read that same
    // value back.
    const std::wstring first = net::GetClientUid();
    EXPECT_TRUE(nettest::IsGuidText(net::Narrow(first, CP_UTF8)));
    EXPECT_EQ(net::GetClientUid(), first);
    EXPECT_EQ(Profile(settings::kUid), first);
}

TEST(ClientIdentity, WithoutAProfileEveryRequestGetsANewUid)
{
    // A plain TEST has no fixture and so no application object, which means no profile to keep a
    // UID in.
    ASSERT_EQ(fw::App::Instance(), nullptr);
    // With no profile to store it in, each call gives a different UID.
    EXPECT_NE(net::GetClientUid(), net::GetClientUid());
}

TEST(NewGuidText, FreshUpperCaseTextsOnAnyThread)
{
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string text = net::NewGuidText();
        EXPECT_TRUE(nettest::IsGuidText(text)) << text;
        seen.insert(text);
    }
    // Fifty calls must give fifty distinct texts.
    EXPECT_EQ(seen.size(), 50u);

    // A thread already in the multi-threaded apartment gets GUIDs all the same.
    std::string fromMta;
    // The thread joins the multi-threaded apartment before the call, so NewGuidText must work with
    // COM already set up in that mode.
    std::thread([&] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        fromMta = net::NewGuidText();
        ::CoUninitialize();
    }).join();
    EXPECT_TRUE(nettest::IsGuidText(fromMta)) << fromMta;
}

}  // namespace
