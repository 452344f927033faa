// A response body as it arrives: bytes collected whole, so that they are
// decoded once at the end, and cut at a fixed size.
#pragma once
#include <cstddef>
#include <string>

namespace net {

constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

class HttpBody {
public:
    // Keeps what fits under the cap; false once anything had to be dropped.
    bool Append(const char* data, std::size_t size);
    const std::string& bytes() const { return bytes_; }
    bool cut() const { return cut_; }

private:
    std::string bytes_;
    bool cut_ = false;
};

}  // namespace net
