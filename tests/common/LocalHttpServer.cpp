#include "common/LocalHttpServer.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace velmoor::test {

namespace {

constexpr int kTickMs = 20;
constexpr int kBacklog = 8;
constexpr std::intptr_t kNoSocket = -1;

#ifdef _WIN32

using Socket = SOCKET;

// Winsock is started once for the test program and stays up until it ends.
bool SocketsReady()
{
    static const bool ready = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return ready;
}

Socket Native(std::intptr_t fd) { return static_cast<Socket>(fd); }
void CloseSocket(std::intptr_t fd) { ::closesocket(Native(fd)); }
int PollSockets(pollfd* fds, int count) { return ::WSAPoll(fds, static_cast<ULONG>(count), kTickMs); }
std::intptr_t NewSocket() { return static_cast<std::intptr_t>(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)); }
std::intptr_t AcceptClient(std::intptr_t fd) { return static_cast<std::intptr_t>(::accept(Native(fd), nullptr, nullptr)); }
int SendBytes(std::intptr_t fd, const char* data, std::size_t size) { return ::send(Native(fd), data, static_cast<int>(size), 0); }
void EndSending(std::intptr_t fd) { ::shutdown(Native(fd), SD_SEND); }

#else

using Socket = int;

bool SocketsReady() { return true; }
Socket Native(std::intptr_t fd) { return static_cast<Socket>(fd); }
void CloseSocket(std::intptr_t fd) { ::close(Native(fd)); }
int PollSockets(pollfd* fds, int count) { return ::poll(fds, static_cast<nfds_t>(count), kTickMs); }
std::intptr_t NewSocket() { return ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0); }
std::intptr_t AcceptClient(std::intptr_t fd) { return ::accept4(Native(fd), nullptr, nullptr, SOCK_CLOEXEC); }
// A client gone before the answer ends gives an error, not a SIGPIPE that ends the tests.
ssize_t SendBytes(std::intptr_t fd, const char* data, std::size_t size) { return ::send(Native(fd), data, size, MSG_NOSIGNAL); }
void EndSending(std::intptr_t fd) { ::shutdown(Native(fd), SHUT_WR); }

#endif

std::intptr_t BindLoopback(int& port)
{
    if (!SocketsReady())
        return kNoSocket;
    const std::intptr_t fd = NewSocket();
    if (fd == kNoSocket)
        return kNoSocket;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (::bind(Native(fd), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        CloseSocket(fd);
        return kNoSocket;
    }
    socklen_t len = sizeof addr;
    ::getsockname(Native(fd), reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    return fd;
}

bool Readable(std::intptr_t fd)
{
    pollfd p{};
    p.fd = Native(fd);
    p.events = POLLIN;
    return PollSockets(&p, 1) > 0;
}

}  // namespace

int UnusedLocalPort()
{
    int port = 0;
    const std::intptr_t fd = BindLoopback(port);
    if (fd != kNoSocket)
        CloseSocket(fd);
    return port;
}

LocalHttpServer::LocalHttpServer(Responder r) : responder(std::move(r))
{
    listener = BindLoopback(port);
    if (listener != kNoSocket && ::listen(Native(listener), kBacklog) == 0)
        worker = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer()
{
    stopping = true;
    if (worker.joinable())
        worker.join();
    if (listener != kNoSocket)
        CloseSocket(listener);
}

std::vector<std::string> LocalHttpServer::Requests() const
{
    std::lock_guard guard(lock);
    return requests;
}

std::string LocalHttpServer::Response(const std::string& status, const std::string& body)
{
    return "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

void LocalHttpServer::Run()
{
    while (!stopping) {
        if (!Readable(listener))
            continue;
        const std::intptr_t client = AcceptClient(listener);
        if (client == kNoSocket)
            continue;
        Serve(client);
        CloseSocket(client);
    }
}

void LocalHttpServer::Serve(std::intptr_t client)
{
    std::string head;
    while (!stopping && head.find("\r\n\r\n") == std::string::npos) {
        if (!Readable(client))
            continue;
        char buffer[4096];
        const auto n = ::recv(Native(client), buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        head.append(buffer, static_cast<size_t>(n));
    }
    {
        std::lock_guard guard(lock);
        requests.push_back(head);
    }
    const std::optional<std::string> reply = responder(head);
    if (!reply) {
        while (!stopping) {  // stall: hold the connection until the client or the server goes
            char buffer[256];
            if (Readable(client) && ::recv(Native(client), buffer, sizeof buffer, 0) <= 0)
                return;
        }
        return;
    }
    size_t sent = 0;
    while (sent < reply->size()) {
        const auto n = SendBytes(client, reply->data() + sent, reply->size() - sent);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
    EndSending(client);
}

}  // namespace velmoor::test
