#include "net/update_check.h"

#include "framework/app.h"
#include "framework/handle.h"
#include "framework/resource_language.h"
#include "framework/thread.h"
#include "framework/visual_styles.h"
#include "resource.h"
#include "net/client_identity.h"
#include "net/http_get.h"
#include "net/percent_coding.h"
#include "net/text_codec.h"
#include "net/update_reply.h"
#include "net/version_order.h"
#include "net/web_address.h"
#include "net/web_pages.h"
#include "settings/conf_file.h"
#include "settings/keys.h"

namespace net {
namespace {

// The page as the reply named it, when it is https or on the update server's
// own host; any other address is not opened at all.
void OpenDownloadPage(const std::wstring& page, const std::string& server)
{
    const auto parameters = DownloadPageParameters(ToU16(page), ToU16(Widen(server, CP_THREAD_ACP)));
    if (parameters) StartBrowser(FromU16(*parameters));
}

void CheckForUpdate()
{
    const std::string server = settings::ReadConfAddress(settings::kUpdateServer, settings::kDefaultUpdateServer);
    std::wstring body;
    HttpGet(Widen(UpdateCheckUrl(server, NewGuidText()), CP_THREAD_ACP), body);

    const auto reply = ParseUpdateReply(Narrow(body, CP_OEMCP));
    if (!reply) return;
    const std::wstring installed = Widen(settings::ReadConfString(settings::kVersion), CP_THREAD_ACP);
    if (!VersionSortsAfter(ToU16(Widen(reply->newVersion, CP_THREAD_ACP)), ToU16(installed))) return;

    // No owner: the box runs its own modal loop on this thread and leaves the
    // GUI thread's windows usable. Its buttons are the themed ones.
    const fw::VisualStyles themed(fw::App::ResourceModule(), IDR_VISUAL_STYLES);
    const std::wstring message =
        FromU16(CapOfferText(ToU16(PercentDecodeUtf8(Widen(reply->newVersionDesc, CP_THREAD_ACP)))));
    if (::MessageBoxW(nullptr, message.c_str(), fw::LoadText(IDS_UPDATE_CAPTION).c_str(), MB_YESNO) == IDYES)
        OpenDownloadPage(Widen(reply->newVersionUrl, CP_THREAD_ACP), server);
}

}  // namespace

std::wstring PercentDecodeUtf8(const std::wstring& text)
{
    return Widen(PercentDecodeBytes(Narrow(text, CP_THREAD_ACP)), CP_UTF8);
}

DWORD WINAPI UpdateCheckThread(void*)
{
    // Whatever the server sends, the check ends quietly: nothing it throws
    // may reach the thread's end and take the process with it.
    try {
        CheckForUpdate();
    } catch (...) {
    }
    return 0;
}

void StartUpdateCheck()
{
    // Closing the handle leaves the thread running; nobody waits for it.
    const fw::KernelHandle thread = fw::StartNamedThread(kUpdateCheckThread, UpdateCheckThread, nullptr);
}

}  // namespace net
