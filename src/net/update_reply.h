// The update check's request and what its reply asks for: the members read
// from the reply, and what may be handed to the browser.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <json/value.h>

namespace net {

// server followed by the latest-version path, with nonce as "rd" so that no
// two requests share a URL.
std::string UpdateCheckUrl(std::string_view server, std::string_view nonce);

// The three members of a reply, as the bytes the parser gives. A member that
// is missing, null or not a string reads as empty text, and an empty version
// never offers an update.
struct UpdateReply {
    std::string newVersion;
    std::string newVersionDesc;
    std::string newVersionUrl;
};

// Nothing unless root is an object or null (null reads as an object without
// members).
std::optional<UpdateReply> ReadUpdateReply(const Json::Value& root);
// Nothing when document is not JSON, is too deeply nested for the parser, or
// is not an object or null.
std::optional<UpdateReply> ParseUpdateReply(const std::string& document);

// The browser's parameters for a download page: the page as one quoted
// argument when it is an http:// or https:// address, an empty text (the
// browser starts with no address) when the page is empty, and nothing when
// the page must not be opened.
std::optional<std::u16string> BrowserParametersFor(std::u16string_view page);

// The same for the page of an update offer, which is opened only when it is
// https or on the update server's own host (an empty page still starts the
// browser with no address).
std::optional<std::u16string> DownloadPageParameters(std::u16string_view page, std::u16string_view updateServer);

}  // namespace net
