/*
 * Collects body bytes up to kMaxBodyBytes; bytes_ never exceeds that cap, so room never
 * underflows, and cut_ never clears once set.
 */
#include "net/http_body.h"

namespace net {

bool HttpBody::Append(const char* data, std::size_t size)
{
    const std::size_t room = kMaxBodyBytes - bytes_.size();
    if (size > room) {
        cut_ = true;
        size = room;
    }
    bytes_.append(data, size);
    return !cut_;
}

}  // namespace net
