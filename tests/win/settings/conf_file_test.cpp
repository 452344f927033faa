// conf.ini beside the running executable: what users and installers edit.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "conf_beside_exe.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace {

using lumi_test::ConfPath;

// Each test starts and ends with no conf file, so a value written by one test never reaches the
// next.
class ConfFileTest : public ::testing::Test {
protected:
    void SetUp() override { Remove(); }
    void TearDown() override { Remove(); }
    // Attributes are reset first because DeleteFileA fails on a read-only file; both calls ignore
    // failure, which covers the usual case of no file at all.
    static void Remove()
    {
        ::SetFileAttributesA(ConfPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        ::DeleteFileA(ConfPath().c_str());
    }
    static std::string Read(const char* key)
    {
        char buffer[settings::kConfValueBufferSize];
        // Filling the buffer with 'x' first means an empty result can only come from ReadConfValue
        // writing its own terminator at the start.
        std::memset(buffer, 'x', sizeof buffer);
        settings::ReadConfValue(key, buffer);
        return buffer;
    }
    static std::wstring Wide(const std::string& ansi)
    {
        // One wide character per input byte is an upper bound for any ANSI code page; the string
        // is then shrunk to the count MultiByteToWideChar returns, which is 0 on failure.
        std::wstring wide(ansi.size(), L'\0');
        wide.resize(::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), wide.data(),
                                          static_cast<int>(wide.size())));
        return wide;
    }
    static std::string FileText()
    {
        // Binary mode keeps the "\r\n" line ends exactly as stored, which the later search for
        // "mshow=...\r\n" depends on.
        std::ifstream in(ConfPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(ConfFileTest, MissingFileOrKeyReadsEmpty)
{
    EXPECT_EQ(Read(settings::kAutoStart), "");
    // Writing another key creates the file, so this second check covers a key absent from an
    // existing file rather than a missing file.
    settings::WriteConfValue(settings::kMshow, "1");
    EXPECT_EQ(Read(settings::kAutoStart), "");
}

TEST_F(ConfFileTest, WritingCreatesTheFileAndSection)
{
    settings::WriteConfValue(settings::kAutoStart, "1");
    settings::WriteConfValue(settings::kMshow, "1");
    // Rewriting autoStart with another key written in between checks that the later value is the
    // one read back and stored.
    settings::WriteConfValue(settings::kAutoStart, "0");

    EXPECT_EQ(Read(settings::kAutoStart), "0");
    EXPECT_EQ(Read(settings::kMshow), "1");
    const std::string text = FileText();
    EXPECT_NE(text.find("[conf]"), std::string::npos) << text;
    EXPECT_NE(text.find("autoStart=0"), std::string::npos) << text;
}

// Installers write Chinese text in code page 936; "誠" ends in the byte of a
// backslash (D5 5C), which must not cut or split anything.
TEST_F(ConfFileTest, InstallerValuesAreReadInTheAnsiCodePage)
{
    // The expected wide strings only match when the bytes are decoded with code page 936, so the
    // test refuses to run under any other ANSI code page.
    ASSERT_EQ(::GetACP(), 936u) << "run the tests with the Chinese locale";
    {
        std::ofstream out(ConfPath(), std::ios::binary);
        out << "[conf]\r\nversion=2.1.0 \xB2\xE2\xCA\xD4\xB0\xE6 \xD5\x5C\r\nchannel=\xD3\xA6\xD3\xC3\xC9\xCC\xB5\xEA\r\n";
    }
    EXPECT_EQ(Wide(Read(settings::kVersion)), L"2.1.0 测试版 誠");
    EXPECT_EQ(Wide(Read(settings::kChannel)), L"应用商店");
    // ReadConfString must hand back the same bytes as ReadConfValue.
    EXPECT_EQ(Wide(settings::ReadConfString(settings::kChannel)), L"应用商店");

    // Writing that same byte pair back checks the write path keeps it whole as well.
    settings::WriteConfValue(settings::kMshow, "\xD5\x5C");
    EXPECT_NE(FileText().find("mshow=\xD5\x5C\r\n"), std::string::npos) << FileText();
}

TEST_F(ConfFileTest, LongValuesAreCutTo254Characters)
{
    // With 300 characters, the read returns exactly the first 254.
    const std::string value(300, 'v');
    settings::WriteConfValue(settings::kVersion, value.c_str());
    const std::string read = Read(settings::kVersion);
    EXPECT_EQ(read.size(), 254u);
    EXPECT_EQ(read, value.substr(0, 254));
}

TEST_F(ConfFileTest, AFileThatCannotBeWrittenFailsSilentlyAndKeepsItsValue)
{
    // This write creates the file, so the handle below can open it with OPEN_EXISTING.
    settings::WriteConfValue(settings::kMshow, "0");
    // Another program holds the file open for reading only.
    HANDLE held = ::CreateFileA(ConfPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // Only FILE_SHARE_READ was granted, so this write cannot open the file for writing; the file
    // text and the value read back show nothing changed.
    settings::WriteConfValue(settings::kMshow, "1");
    ::CloseHandle(held);

    EXPECT_EQ(FileText().find("mshow=1"), std::string::npos) << FileText();
    EXPECT_EQ(Read(settings::kMshow), "0");
}

TEST_F(ConfFileTest, AddressesFallBackToTheBuiltInDefaults)
{
    // With no file, the given default comes back unchanged.
    EXPECT_EQ(settings::ReadConfAddress(settings::kStatServer, settings::kDefaultStatServer),
              settings::kDefaultStatServer);
    // Once an address is stored, it is returned instead of the default.
    settings::WriteConfValue(settings::kStatServer, "http://127.0.0.1:9");
    EXPECT_EQ(settings::ReadConfAddress(settings::kStatServer, settings::kDefaultStatServer), "http://127.0.0.1:9");
}

}  // namespace
