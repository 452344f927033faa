// What the program may open or follow: web addresses (http and https) only,
// never from https down to http, and the update server's own pages. Plain
// rules over UTF-16 text, shared by the fetch, the update offer and the site
// pages.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace net {

enum class WebScheme { kOther, kHttp, kHttps };

// By the text before "://", without regard to case; anything but http and
// https (a path, file:, ftp:, a leading space) is kOther.
WebScheme SchemeOf(std::u16string_view address);

// The host of an http or https address, A-Z folded to a-z: the authority
// (up to the first / \ ? or #) after its last '@', without ":port"; an IPv6
// literal keeps its brackets. Empty for other addresses and for none.
std::u16string HostOf(std::u16string_view address);

// A redirect from `from` may be followed to the absolute address `to` only
// when `to` is http or https with a host, and never from https to http.
bool MayFollowRedirect(std::u16string_view from, std::u16string_view to);

// The update reply's page may be opened when it is https, or http on the
// same host as the update server (both with a host).
bool MayOpenUpdatePage(std::u16string_view page, std::u16string_view updateServer);

// A site page as the shell is given it: an http or https address with a
// host, with '"', spaces and control characters percent-encoded so that the
// handler's command line keeps it as one argument; nothing for any other
// address.
std::optional<std::u16string> SitePageAddress(std::u16string_view address);

// The offer's text as a message box can show it: a text longer than
// kMaxOfferUnits UTF-16 units or kMaxOfferLines lines is cut to fit them
// (never inside a surrogate pair, without the line break at the cut) and
// ended with "…".
constexpr std::size_t kMaxOfferUnits = 1000;
constexpr std::size_t kMaxOfferLines = 20;
std::u16string CapOfferText(std::u16string_view text);

}  // namespace net
