// HTTP/1.1 servers on 127.0.0.1 inside the test process, for the fetch, the
// statistics and the update check to talk to: one that records every request
// as it arrived and answers as told, one that never accepts, and a port that
// refuses. Every wait is bounded.
#pragma once
#include <winsock2.h>

#include <atomic>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace nettest {

struct Reply {
    int status = 404;
    std::string body;
    std::size_t chunkBytes = 0;  // sent in pieces of this size, a pause between; 0: at once
    bool answer = true;          // false: read the request and stay silent until the client leaves
    std::string headers = {};    // more header lines, each ending in "\r\n"
};

struct Request {
    std::string target;  // the request line's target, byte for byte
    std::string head;    // request line and headers
    std::string Header(std::string_view name) const;
};

class LocalServer {
public:
    explicit LocalServer(Reply reply = {});
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    void SetReply(Reply reply);
    std::vector<Request> Requests() const;
    // Waits up to timeoutMs for count requests; returns what arrived.
    std::vector<Request> WaitForRequests(std::size_t count, unsigned timeoutMs = 10000) const;

    // "http://127.0.0.1:PORT"
    std::string Address() const;
    std::wstring Url(std::string_view pathAndQuery) const;

private:
    void Serve();
    void Answer(SOCKET client);

    SOCKET listener_ = INVALID_SOCKET;
    unsigned short port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    Reply reply_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// A socket that listens and never accepts: the system completes connections
// into its backlog and nothing ever answers.
class SilentListener {
public:
    SilentListener();
    ~SilentListener();
    SilentListener(const SilentListener&) = delete;
    SilentListener& operator=(const SilentListener&) = delete;
    unsigned short port() const { return port_; }

private:
    SOCKET socket_ = INVALID_SOCKET;
    unsigned short port_ = 0;
};

// A loopback port on which nothing listens, so connections are refused.
unsigned short RefusedPort();

std::wstring LoopbackUrl(unsigned short port, std::string_view pathAndQuery);

}  // namespace nettest
