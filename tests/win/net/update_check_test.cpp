// The update check on a thread of its own against a local update server: the
// offer's box, what Yes and No open (a recorder registered as the machine's
// browser stands in for it; another one planted beside the test program must
// never run), and the replies that must show nothing.
#include <winsock2.h>  // before windows.h, for the test server

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "framework/handle.h"
#include "local_server.h"
#include "net/text_codec.h"
#include "net/update_check.h"
#include "net_test_support.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

using nettest::LocalServer;
using nettest::WaitUntil;

// The caption that FindWindowW looks for, together with the dialog class "#32770", to find the
// offer's box.
constexpr wchar_t kCaption[] = L"版本更新";
// The longest time a box, or the end of one check, is waited for.
constexpr DWORD kCheckBoundMs = 15000;
// How long a launch that should not happen is waited for.
constexpr DWORD kNoLaunchWaitMs = 1500;

// SetUp points this HKEY_LOCAL_MACHINE key at the recorder copy in the browser folder, and
// TearDown writes back the value it held before.
constexpr wchar_t kBrowserAppPath[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE";

std::wstring BesideTestProgram(const wchar_t* name)
{
    wchar_t exe[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path = exe;
    // rfind plus 1 keeps the trailing backslash; for example, C:\t\net.exe and name x give C:\t\x.
    return path.substr(0, path.rfind(L'\\') + 1) + name;
}

std::wstring RecorderPath()
{
    // LUMI_LAUNCH_RECORDER is a path with forward slashes; it gets the Z: drive in front and
    // backslashes, so /b/rec.exe becomes Z:\b\rec.exe.
    std::wstring path = L"Z:" + net::Widen(LUMI_LAUNCH_RECORDER, CP_UTF8);
    for (wchar_t& c : path)
        if (c == L'/') c = L'\\';
    return path;
}

// The registered browser lives in a folder of its own; the planted one beside
// the test program writes its own log there.
std::wstring RegisteredBrowserFile(const wchar_t* name) { return BesideTestProgram(L"browser\\") + name; }

std::string ReadLog(const std::wstring& path)
{
    std::string text;
    if (FILE* log = ::_wfopen(path.c_str(), L"rb")) {
        char buffer[4096];
        // The file is read in 4096-byte chunks until fread returns 0. A missing log gives an empty
        // string, which the tests take to mean nothing was launched.
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, log)) > 0;) text.append(buffer, n);
        std::fclose(log);
    }
    return text;
}

std::string RecorderLog() { return ReadLog(RegisteredBrowserFile(L"launches.txt")); }
std::string PlantedLog() { return ReadLog(BesideTestProgram(L"launches.txt")); }

void RemoveRecorderLog() { ::DeleteFileW(RegisteredBrowserFile(L"launches.txt").c_str()); }

// The size passed counts the terminating null, in bytes; for example, 10 characters give 22 bytes.
void SetBrowserAppPath(const std::wstring& path)
{
    ::RegSetKeyValueW(HKEY_LOCAL_MACHINE, kBrowserAppPath, nullptr, REG_SZ, path.c_str(),
                      static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
}

std::wstring BrowserAppPath()
{
    wchar_t path[MAX_PATH] = {};
    DWORD bytes = sizeof path;
    ::RegGetValueW(HKEY_LOCAL_MACHINE, kBrowserAppPath, nullptr, RRF_RT_REG_SZ, nullptr, path, &bytes);
    // If the value is absent, path stays zeroed and an empty string is returned.
    return path;
}

// The texts of the box's static controls.
std::wstring BoxText(HWND box)
{
    std::wstring text;
    // Only the direct children of the box are walked.
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        wchar_t className[16] = {}, buffer[512] = {};
        ::GetClassNameW(child, className, 16);
        // Only Static controls count, so the button labels never enter the text. A longer class
        // name is cut at 16 characters, but it still fails to match "Static".
        if (::lstrcmpiW(className, L"Static") == 0 && ::GetWindowTextW(child, buffer, 512) > 0) text += buffer;
    }
    return text;
}

bool ButtonShown(HWND box, int id)
{
    const HWND button = ::GetDlgItem(box, id);
    // A missing button and a hidden one both count as not shown.
    return button && ::IsWindowVisible(button);
}

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // conf.ini is removed first so that only the keys this fixture and the test write are
        // present.
        nettest::RemoveConf();
        settings::WriteConfValue(settings::kUpdateServer, server_.Address().c_str());
        ::CreateDirectoryW(BesideTestProgram(L"browser").c_str(), nullptr);
        ASSERT_TRUE(::CopyFileW(RecorderPath().c_str(), RegisteredBrowserFile(L"IEXPLORE.EXE").c_str(), FALSE));
        ASSERT_TRUE(::CopyFileW(RecorderPath().c_str(), BesideTestProgram(L"IEXPLORE.EXE").c_str(), FALSE));
        // The earlier App Paths value is kept so that TearDown can put it back.
        previousBrowser_ = BrowserAppPath();
        SetBrowserAppPath(RegisteredBrowserFile(L"IEXPLORE.EXE"));
        RemoveRecorderLog();
        ::DeleteFileW(BesideTestProgram(L"launches.txt").c_str());
    }
    void TearDown() override
    {
        // Every test ends with this check that the planted copy beside the program never wrote a
        // log.
        EXPECT_EQ(PlantedLog(), "") << "IEXPLORE.EXE beside the program ran";
        ::DeleteFileW(BesideTestProgram(L"launches.txt").c_str());
        SetBrowserAppPath(previousBrowser_);
        ::DeleteFileW(RegisteredBrowserFile(L"IEXPLORE.EXE").c_str());
        ::DeleteFileW(BesideTestProgram(L"IEXPLORE.EXE").c_str());
        RemoveRecorderLog();
        ::RemoveDirectoryW(BesideTestProgram(L"browser").c_str());
        nettest::RemoveConf();
    }

    void Reply(const std::string& json, const char* installed)
    {
        // Reply sets the server's answer and the installed version together.
        server_.SetReply({200, json});
        settings::WriteConfValue(settings::kVersion, installed);
    }
    // Runs one check on a thread of the test's own, so that its end can be
    // waited for.
    void StartCheck()
    {
        // UpdateCheckThread is used directly as the thread procedure, with a null parameter;
        // keeping the handle in thread_ lets CheckEnded wait for this one check.
        thread_ = fw::KernelHandle(::CreateThread(nullptr, 0, net::UpdateCheckThread, nullptr, 0, nullptr));
    }
    bool CheckEnded(DWORD timeoutMs = kCheckBoundMs) const
    {
        // True only if the check thread has ended within the time-out.
        return ::WaitForSingleObject(thread_, timeoutMs) == WAIT_OBJECT_0;
    }
    static HWND WaitForBox()
    {
        HWND box = nullptr;
        // The box must be both found and visible. If it does not appear within kCheckBoundMs, box
        // is returned as whatever the last search gave, which is null if nothing was found.
        WaitUntil([&] { return (box = ::FindWindowW(L"#32770", kCaption)) != nullptr && ::IsWindowVisible(box); },
                  kCheckBoundMs);
        return box;
    }
    // The message is posted, not sent, so the test thread never blocks on the thread that owns the
    // box; WM_COMMAND with BN_CLICKED acts as a click on button id.
    static void Answer(HWND box, int id)
    {
        ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(::GetDlgItem(box, id)));
    }
    // Offers page as a newer version, answers id and returns what the browser
    // was asked to do.
    std::string OfferAndAnswer(const std::string& page, int id)
    {
        // The installed 1.0 against the offered 9.0 always makes an offer. The page is put into
        // the JSON without escaping, so a test can write JSON escapes in it.
        Reply(R"({"newVersion":"9.0","newVersionDesc":"new","newVersionUrl":")" + page + R"("})", "1.0");
        StartCheck();
        const HWND box = WaitForBox();
        // The marker strings show in the failed EXPECT_EQ, telling a missing box apart from a
        // check that hangs.
        if (!box) return "<no box>";
        Answer(box, id);
        if (!CheckEnded()) return "<check did not end>";
        // The log may appear a little after the check ends, so it is polled for up to
        // kNoLaunchWaitMs; an empty result means nothing was launched.
        WaitUntil([] { return !RecorderLog().empty(); }, kNoLaunchWaitMs);
        return RecorderLog();
    }

    // By default the server answers 404 with an empty body, so a check the test has not given a
    // Reply offers nothing.
    LocalServer server_{{404, ""}};
    fw::KernelHandle thread_;
    std::wstring previousBrowser_;

};

TEST_F(UpdateCheckTest, ANewerVersionIsOfferedWithTheDecodedDescription)
{
    // 发现新版本：1.2.0 percent-encoded as UTF-8
    Reply(R"({"newVersion":"1.2.0","newVersionDesc":"%E5%8F%91%E7%8E%B0%E6%96%B0%E7%89%88%E6%9C%AC%EF%BC%9A1.2.0",)"
          R"("newVersionUrl":"http://127.0.0.1:1/download"})",
          "1.1.9");
    StartCheck();
    const HWND box = WaitForBox();
    ASSERT_TRUE(box);
    // The description is percent-decoded as UTF-8 before it is shown.
    EXPECT_EQ(BoxText(box), L"发现新版本：1.2.0");
    // The box has no owner window.
    EXPECT_EQ(::GetWindow(box, GW_OWNER), nullptr);
    EXPECT_TRUE(ButtonShown(box, IDYES));
    EXPECT_TRUE(ButtonShown(box, IDNO));
    EXPECT_FALSE(ButtonShown(box, IDCANCEL));
    EXPECT_FALSE(ButtonShown(box, IDOK));
    // The box belongs to the check's thread, not to the test's.
    EXPECT_NE(::GetWindowThreadProcessId(box, nullptr), ::GetCurrentThreadId());

    Answer(box, IDNO);
    EXPECT_TRUE(CheckEnded());
    // After No, WaitUntil must time out with the recorder log still empty.
    EXPECT_FALSE(WaitUntil([] { return !RecorderLog().empty(); }, kNoLaunchWaitMs)) << RecorderLog();

    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target.rfind("/pc/lastVersion?rd=", 0), 0u) << requests[0].target;
    // The prefix "/pc/lastVersion?rd=" is 19 characters long, so the rest of the target must be a
    // GUID nonce.
    EXPECT_TRUE(nettest::IsGuidText(requests[0].target.substr(19))) << requests[0].target;
}

TEST_F(UpdateCheckTest, YesOpensTheWebPageMaximisedAsOneArgument)
{
    // The recorder writes the show command, the number of arguments and each argument, separated
    // by tabs. Here 3 is SW_SHOWMAXIMIZED, and the whole page, spaces and "&" included, comes
    // through as a single argument.
    EXPECT_EQ(OfferAndAnswer("http://127.0.0.1:1/download?a=1&b=two words", IDYES),
              "show=3\t1\thttp://127.0.0.1:1/download?a=1&b=two words\n");
    // The log is cleared so that the second offer's line is read alone.
    RemoveRecorderLog();
    // Quotes in the page cannot split it into more arguments.
    EXPECT_EQ(OfferAndAnswer(R"(HTTPS://x.example/\" -new-tab \"c:\\)", IDYES),
              "show=3\t1\tHTTPS://x.example/%22 -new-tab %22c:\\\n");
}

TEST_F(UpdateCheckTest, YesWithoutAPageStartsTheBrowserWithNoAddress)
{
    // With an empty page, the browser is started with no arguments at all.
    EXPECT_EQ(OfferAndAnswer("", IDYES), "show=3\t0\n");
}

TEST_F(UpdateCheckTest, YesOpensNothingThatIsNotAWebPage)
{
    // Nor an http page on a host other than the update server's.
    for (const char* page : {R"(file:///C:/windows/notepad.exe)", R"(C:\\windows\\notepad.exe)", "notepad",
                             "http://localhost:1/download", "http://127.0.0.1@localhost:1/download"}) {
        EXPECT_EQ(OfferAndAnswer(page, IDYES), "") << page;
        RemoveRecorderLog();
    }
}

TEST_F(UpdateCheckTest, RepliesThatOfferNothingEndTheCheckQuietly)
{
    struct Case {
        int status;
        std::string body;
        const char* installed;
    };
    // The cases are an older version, the same version differing only in case, 1.0.9 against
    // 1.0.10 compared as numbers, empty versions, wrong JSON types, JSON that is not an object,
    // text that is not JSON, an empty body, 3000 levels of nesting and a 404 status.
    const Case kCases[] = {
        {200, R"({"newVersion":"1.1.9","newVersionDesc":"older"})", "1.2.0"},
        {200, R"({"newVersion":"2.0A","newVersionDesc":"same"})", "2.0a"},
        {200, R"({"newVersion":"1.0.9","newVersionDesc":"older"})", "1.0.10"},
        {200, R"({"newVersion":"","newVersionDesc":"empty"})", ""},
        {200, R"({"newVersion":9,"newVersionDesc":"number"})", "1.0"},
        {200, R"({"newVersion":["9.0"],"newVersionDesc":"array"})", "1.0"},
        {200, "null", "1.0"},
        {200, "[{\"newVersion\":\"9.0\"}]", "1.0"},
        {200, "42", "1.0"},
        {200, "\"9.0\"", "1.0"},
        {200, "<html>not json</html>", "1.0"},
        {200, "", "1.0"},
        {200, std::string(3000, '[') + std::string(3000, ']'), "1.0"},
        {404, R"({"newVersion":"9.0","newVersionDesc":"not found"})", "1.0"},
    };
    for (const Case& c : kCases) {
        server_.SetReply({c.status, c.body});
        settings::WriteConfValue(settings::kVersion, c.installed);
        StartCheck();
        // A box would hold the thread until answered.
        EXPECT_TRUE(CheckEnded()) << c.body.substr(0, 60);
        // The box is answered No so that the next case starts without it.
        if (const HWND box = ::FindWindowW(L"#32770", kCaption)) Answer(box, IDNO);
        CheckEnded();
    }
    // Each case made exactly one request.
    EXPECT_EQ(server_.Requests().size(), std::size(kCases));
}

TEST_F(UpdateCheckTest, NumericPartsOfVersionsCompareAsNumbers)
{
    // As text "1.0.10" sorts before "1.0.9", but compared number by number 10 is greater than 9,
    // so the box must appear.
    Reply(R"({"newVersion":"1.0.10","newVersionDesc":"1.0.10"})", "1.0.9");
    StartCheck();
    const HWND box = WaitForBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(BoxText(box), L"1.0.10");
    Answer(box, IDNO);
    EXPECT_TRUE(CheckEnded());
}

TEST_F(UpdateCheckTest, EachCheckAsksWithAFreshNonceAndStartReturnsAtOnce)
{
    // Both calls return at once; the two checks then run on their own threads.
    net::StartUpdateCheck();
    net::StartUpdateCheck();
    const auto requests = server_.WaitForRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    // Each check draws its own rd nonce, so the two targets differ.
    EXPECT_NE(requests[0].target, requests[1].target);
    for (const auto& request : requests) EXPECT_TRUE(nettest::IsGuidText(request.target.substr(19))) << request.target;
    // The 404 ends both checks; give them the moment they need.
    ::Sleep(200);
}

TEST(PercentDecodeUtf8, DecodesEscapesAndReadsTheBytesAsUtf8)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    // Malformed or cut-off escapes are kept as literal text, "+" stays a plus, and lower-case hex
    // digits decode just as upper-case ones do.
    const Case kCases[] = {
        {L"%E7%89%88%E6%9C%AC", L"版本"}, {L"100%", L"100%"}, {L"a+b", L"a+b"}, {L"%4", L"%4"},
        {L"%ZZ", L"%ZZ"},                  {L"", L""},         {L"%e7%89%88 1.2", L"版 1.2"},
    };
    for (const Case& c : kCases) EXPECT_EQ(net::PercentDecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
