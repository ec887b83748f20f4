/*
 * Runs a loopback HTTP server on its own thread that answers in one chosen faulty way. The
 * constructor opens the listening socket and a stop pipe, then starts Run. Run polls the pipe, the
 * listener and each open connection every tick. Serve picks an answer once a request's header is
 * complete, and Run closes the connections Serve reports as done. The destructor writes to the
 * pipe, joins the thread, and only then closes every descriptor, so m_connections is touched by
 * one thread at a time.
 */
#include "FakeChatService.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <fcntl.h>
#include <unistd.h>

namespace velmoor::test {

namespace {

// The poll timeout, which also paces the byte that each trickling connection gets.
constexpr int kTickMs = 100;
// A request grown beyond this is closed without an answer.
constexpr size_t kMaxRequest = 16384;
constexpr const char* kRegistered = "ok\nfaketoken\n";
constexpr char kNotHttp[] = "\x16\x03\x01\x00\xff garbage \x00\x01\x02\r\n\r\n";

int ListenOnLoopback(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& data)
{
    size_t sent = 0;
    while (sent < data.size()) {
        // MSG_NOSIGNAL makes a send to a peer that has closed return an error instead of raising
        // SIGPIPE in the test process. Partial sends loop, and any error ends the attempt
        // silently.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<size_t>(n);
    }
}

std::string HttpAnswer(int status, const std::string& body)
{
    // An exact Content-Length with Connection: close lets the client stop reading at the end of
    // the body.
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: text/plain\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

}  // namespace

FakeChatService::FakeChatService(Behaviour behaviour, bool answerInit, int status, std::string body)
    : m_behaviour(behaviour), m_answerInit(answerInit), m_status(status), m_body(std::move(body))
{
    m_listen = ListenOnLoopback(m_port);
    if (::pipe2(m_stopPipe, O_CLOEXEC) != 0)
        m_stopPipe[0] = m_stopPipe[1] = -1;
    m_thread = std::thread(&FakeChatService::Run, this);
}

FakeChatService::~FakeChatService()
{
    // The byte makes the pipe readable, so Run returns at its next poll. The join has to come
    // before the descriptors that the thread still polls are closed.
    if (m_stopPipe[1] >= 0)
        (void)!::write(m_stopPipe[1], "x", 1);
    m_thread.join();
    for (const Connection& c : m_connections)
        ::close(c.fd);
    for (const int fd : {m_listen, m_stopPipe[0], m_stopPipe[1]}) {
        if (fd >= 0)
            ::close(fd);
    }
}

std::string FakeChatService::DeadOrigin()
{
    int port = 0;
    const int fd = ListenOnLoopback(port);
    if (fd >= 0)
        ::close(fd);  // the port is free again and nobody listens on it
    return "http://127.0.0.1:" + std::to_string(port);
}

bool FakeChatService::Serve(Connection& c)
{
    // Until the blank line that ends the header arrives, the request keeps growing.
    if (c.request.find("\r\n\r\n") == std::string::npos)
        return false;
    // Set before any answer, so later bytes are neither appended nor served again, even for
    // Silent.
    c.answered = true;
    // With m_answerInit the registration request gets a proper reply whatever the behaviour, so
    // that only the later calls meet the fault.
    if (m_answerInit && c.request.rfind("GET /chat/api/init?", 0) == 0) {
        SendAll(c.fd, HttpAnswer(200, kRegistered));
        return true;
    }
    switch (m_behaviour) {
    case Behaviour::Silent:
        return false;
    case Behaviour::Trickle:
        // Announces 100000000 bytes but sends only "ok\n". Trickling then makes Run add one "A"
        // each tick for as long as the connection lasts.
        SendAll(c.fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nok\n");
        c.trickling = true;
        return false;
    case Behaviour::NotHttp:
        // The literal holds embedded zero bytes, so its length comes from sizeof, minus the
        // terminating NUL.
        SendAll(c.fd, std::string(kNotHttp, sizeof kNotHttp - 1));
        return true;
    case Behaviour::Body:
        SendAll(c.fd, HttpAnswer(m_status, m_body));
        return true;
    }
    return true;
}

void FakeChatService::Run()
{
    while (true) {
        // Rebuilt each tick, because connections come and go. Connection i sits at slot i + 2,
        // after the pipe and the listener.
        std::vector<pollfd> fds{{m_stopPipe[0], POLLIN, 0}, {m_listen, POLLIN, 0}};
        for (const Connection& c : m_connections)
            fds.push_back({c.fd, POLLIN, 0});
        ::poll(fds.data(), fds.size(), kTickMs);
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            // A connection accepted here has no poll slot this tick; the i + 2 < fds.size() check
            // skips it until the next one.
            if (fd >= 0)
                m_connections.push_back({fd, {}});
        }
        for (size_t i = 0; i < m_connections.size(); ++i) {
            Connection& c = m_connections[i];
            bool close = false;
            if (i + 2 < fds.size() && (fds[i + 2].revents & (POLLIN | POLLHUP | POLLERR))) {
                char buffer[4096];
                const ssize_t n = ::recv(c.fd, buffer, sizeof buffer, 0);
                // The connection is closed on end of stream, on error, or once the request has
                // passed kMaxRequest.
                close = n <= 0 || c.request.size() > kMaxRequest;
                if (n > 0 && !c.answered) {
                    c.request.append(buffer, static_cast<size_t>(n));
                    close = close || Serve(c);
                }
            }
            if (c.trickling && !close)
                SendAll(c.fd, "A");
            if (close) {
                ::close(c.fd);
                c.fd = -1;
            }
        }
        // Closed connections are removed only after the loop, so indices stay matched to fds while
        // it runs.
        std::erase_if(m_connections, [](const Connection& c) { return c.fd < 0; });
    }
}

}  // namespace velmoor::test
