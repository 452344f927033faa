/*
 * Serves HTTP on a loopback port from a background thread: Serve polls the listener and passes
 * each connection to Answer before accepting the next. Answer reads the request head and records
 * it with a copy of the current Reply under the mutex. It then stays silent, or writes the status
 * line, headers and body, in timed pieces when asked. Every polling loop checks stopping_, which
 * the destructor raises before it joins the thread and closes the listener.
 */
#include "local_server.h"

#include <ws2tcpip.h>

#include <chrono>
#include <stdexcept>

namespace nettest {
namespace {

constexpr int kPollMs = 20;
constexpr std::size_t kMaxHeadBytes = 64 * 1024;
// The pause between body pieces: 4000 one-byte pieces take about 4000 × 15 ms = 60 s.
constexpr DWORD kChunkPauseMs = 15;

struct Winsock {
    Winsock()
    {
        WSADATA data;
        if (::WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
    }
    ~Winsock() { ::WSACleanup(); }
};

void EnsureWinsock()
{
    static Winsock winsock;
}

// A TCP socket bound to 127.0.0.1 on a free port.
SOCKET BoundSocket(unsigned short& port)
{
    EnsureWinsock();
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    // Port 0 in the zeroed address lets the system pick a free port; getsockname reads back which
    // one.
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int size = sizeof address;
    if (s == INVALID_SOCKET || ::bind(s, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot bind a loopback socket");
    port = ntohs(address.sin_port);
    return s;
}

bool Readable(SOCKET s, int timeoutMs)
{
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // Splits milliseconds, e.g. 20 → {0 s, 20000 µs}. A closed peer also counts as readable, and
    // recv then returns 0.
    timeval wait = {timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    return ::select(0, &set, nullptr, nullptr, &wait) == 1;
}

bool SendAll(SOCKET s, const char* data, std::size_t size)
{
    while (size > 0) {
        const int sent = ::send(s, data, static_cast<int>(size), 0);
        if (sent <= 0) return false;
        data += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

const char* ReasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 404: return "Not Found";
    default: return "Status";
    }
}

}  // namespace

std::string Request::Header(std::string_view name) const
{
    // Starts after the request line. The colon must sit right after the name, so Host does not
    // match Hostname; case is ignored, and a missing header gives an empty string.
    std::size_t line = head.find("\r\n");
    while (line != std::string::npos && line + 2 < head.size()) {
        const std::size_t start = line + 2, end = head.find("\r\n", start);
        const std::string_view text(head.data() + start, (end == std::string::npos ? head.size() : end) - start);
        const std::size_t colon = text.find(':');
        if (colon == name.size() && ::_strnicmp(text.data(), name.data(), name.size()) == 0) {
            std::size_t value = colon + 1;
            while (value < text.size() && text[value] == ' ') ++value;
            return std::string(text.substr(value));
        }
        line = end;
    }
    return {};
}

LocalServer::LocalServer(Reply reply) : reply_(std::move(reply))
{
    listener_ = BoundSocket(port_);
    if (::listen(listener_, SOMAXCONN) != 0) throw std::runtime_error("listen failed");
    thread_ = std::thread([this] { Serve(); });
}

LocalServer::~LocalServer()
{
    // Serve and Answer see the flag within one poll, and the listener is closed only once the
    // thread has stopped using it.
    stopping_ = true;
    thread_.join();
    ::closesocket(listener_);
}

void LocalServer::SetReply(Reply reply)
{
    std::lock_guard<std::mutex> lock(mutex_);
    reply_ = std::move(reply);
}

std::vector<Request> LocalServer::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<Request> LocalServer::WaitForRequests(std::size_t count, unsigned timeoutMs) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::vector<Request> found = Requests();
        if (found.size() >= count || std::chrono::steady_clock::now() >= deadline) return found;
        ::Sleep(kPollMs);
    }
}

std::string LocalServer::Address() const
{
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::wstring LocalServer::Url(std::string_view pathAndQuery) const
{
    return LoopbackUrl(port_, pathAndQuery);
}

void LocalServer::Serve()
{
    while (!stopping_) {
        // Handles one client at a time: a second connection waits in the backlog until Answer
        // returns.
        if (!Readable(listener_, kPollMs)) continue;
        const SOCKET client = ::accept(listener_, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        Answer(client);
        ::closesocket(client);
    }
}

void LocalServer::Answer(SOCKET client)
{
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes && !stopping_) {
        if (!Readable(client, kPollMs)) continue;
        const int got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        head.append(buffer, static_cast<std::size_t>(got));
    }
    // min keeps the whole text when no blank line was found, since find then gives npos.
    head.erase(std::min(head.size(), head.find("\r\n\r\n")));
    const std::string line = head.substr(0, head.find("\r\n"));
    const std::size_t first = line.find(' '), last = line.rfind(' ');
    // The target lies between the first and last spaces: "GET /x?k=v HTTP/1.1" gives "/x?k=v";
    // with fewer than two spaces the whole line is kept.
    Request request{first < last ? line.substr(first + 1, last - first - 1) : line, head};

    Reply reply;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(std::move(request));
        // The reply is copied under the same lock as the request is recorded, so a later SetReply
        // affects only later requests.
        reply = reply_;
    }
    if (!reply.answer) {
        // Until the client gives up (recv reports the close) or the test ends.
        while (!stopping_)
            if (Readable(client, kPollMs) && ::recv(client, buffer, sizeof buffer, 0) <= 0) return;
        return;
    }

    // Content-Length is the whole body even when it is sent in pieces; the extra header lines go
    // before the blank line.
    const std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) +
                                 "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                                 "\r\nConnection: close\r\n" + reply.headers + "\r\n";
    if (!SendAll(client, response.data(), response.size())) return;
    const BOOL noDelay = TRUE;
    ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&noDelay), sizeof noDelay);
    // chunkBytes 0 sends the body as one piece; an empty body skips the loop, so a zero step never
    // repeats.
    const std::size_t chunk = reply.chunkBytes ? reply.chunkBytes : reply.body.size();
    for (std::size_t at = 0; at < reply.body.size(); at += chunk) {
        if (at > 0) ::Sleep(kChunkPauseMs);
        if (!SendAll(client, reply.body.data() + at, std::min(chunk, reply.body.size() - at))) return;
    }
    ::shutdown(client, SD_SEND);
}

SilentListener::SilentListener()
{
    socket_ = BoundSocket(port_);
    if (::listen(socket_, SOMAXCONN) != 0) throw std::runtime_error("listen failed");
}

SilentListener::~SilentListener()
{
    ::closesocket(socket_);
}

unsigned short RefusedPort()
{
    unsigned short port = 0;
    ::closesocket(BoundSocket(port));
    return port;
}

std::wstring LoopbackUrl(unsigned short port, std::string_view pathAndQuery)
{
    // Each byte of the path becomes one wide character; an empty path leaves no slash after the
    // port.
    std::wstring url = L"http://127.0.0.1:" + std::to_wstring(port);
    url.append(pathAndQuery.begin(), pathAndQuery.end());
    return url;
}

}  // namespace nettest
