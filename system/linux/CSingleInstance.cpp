#include "system/linux/CSingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>

#include "system/HandOverMessage.h"
#include "system/linux/PrivateRuntimeFolder.h"

namespace velmoor {

namespace {

using Clock = std::chrono::steady_clock;

constexpr mode_t kLockFileMode = 0600;
// Later starts wait here while the worker serves one; starts by hand never come near it.
constexpr int kListenBacklog = 16;
// A sender has this long to deliver its whole request; a silent one cannot hold the channel.
constexpr std::chrono::milliseconds kRequestWait{500};
constexpr std::size_t kReadChunk = 512;

bool FillAddress(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

bool PeerIsSameUser(int fd)
{
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

enum class Wait { Ready, Stopped, TimedOut };

// Waits until `fd` is readable; a readable `stopFd` (-1 for none) ends the wait first.
Wait WaitReadable(int fd, int stopFd, int timeoutMs)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || fds[1].revents != 0)
            return Wait::Stopped;
        return ready == 0 ? Wait::TimedOut : Wait::Ready;
    }
}

// Sends all of `bytes`; a reader that went away gives false rather than SIGPIPE.
bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

// Bounds a connect to a full queue and the sending, at a millisecond at least (0 is no bound).
void SetSendTimeout(int fd, int timeoutMs)
{
    constexpr int kMsPerSecond = 1000;
    constexpr int kUsPerMs = 1000;
    const int ms = timeoutMs > 0 ? timeoutMs : 1;
    const timeval limit{ms / kMsPerSecond, (ms % kMsPerSecond) * kUsPerMs};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

}  // namespace

std::unique_ptr<ISingleInstance> CreateSingleInstance(const std::string& programFolder)
{
    return std::make_unique<CSingleInstance>(programFolder, PrivateRuntimeFolder());
}

CSingleInstance::CSingleInstance(const std::string& programFolder, const std::string& runtimeFolder)
{
    if (runtimeFolder.empty())
        return;
    const std::string stem = runtimeFolder + "/velmoor-" + NameKey(programFolder);
    sockaddr_un address{};
    if (!FillAddress(stem + ".sock", address))
        return;
    m_lockPath = stem + ".lock";
    m_socketPath = stem + ".sock";
}

CSingleInstance::~CSingleInstance()
{
    StopListening();
}

CSingleInstance::LockState CSingleInstance::TakeLock()
{
    if (m_lockPath.empty())
        return LockState::Failed;
    if (!m_lock) {
        m_lock.emplace(::open(m_lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kLockFileMode));
        if (!m_lock->Valid()) {
            m_lock.reset();
            return LockState::Failed;
        }
    }
    for (;;) {
        if (::flock(m_lock->Get(), LOCK_EX | LOCK_NB) == 0)
            return LockState::Taken;
        if (errno == EWOULDBLOCK)
            return LockState::HeldElsewhere;
        if (errno != EINTR)
            return LockState::Failed;
    }
}

bool CSingleInstance::StartListening(RequestHandler onRequest)
{
    sockaddr_un address{};
    FillAddress(m_socketPath, address);
    // A name left by an owner that was killed; holding the lock, this process is its heir.
    ::unlink(m_socketPath.c_str());
    m_listener.emplace(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    m_stop.emplace(::eventfd(0, EFD_CLOEXEC));
    if (!m_listener->Valid() || !m_stop->Valid()
        || ::bind(m_listener->Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        m_listener.reset();
        return false;
    }
    if (::listen(m_listener->Get(), kListenBacklog) != 0) {
        StopListening();
        return false;
    }
    m_onRequest = std::move(onRequest);
    // Termination requests stay with the threads that handle them: the worker inherits a mask
    // that keeps them away.
    sigset_t termination, previous;
    sigemptyset(&termination);
    for (const int sig : {SIGTERM, SIGINT, SIGHUP})
        sigaddset(&termination, sig);
    pthread_sigmask(SIG_BLOCK, &termination, &previous);
    try {
        m_worker = std::thread([this] { Listen(); });
    } catch (const std::system_error&) {
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (!m_worker.joinable()) {
        StopListening();
        return false;
    }
    return true;
}

void CSingleInstance::StopListening()
{
    if (m_worker.joinable()) {
        const std::uint64_t one = 1;
        CFileDescriptor::WriteAll(m_stop->Get(), {reinterpret_cast<const char*>(&one), sizeof one});
        m_worker.join();
    }
    if (!m_listener)
        return;
    // The name goes while the lock is still held, so it is never a successor's.
    ::unlink(m_socketPath.c_str());
    m_listener.reset();
}

void CSingleInstance::Listen()
{
    for (;;) {
        if (WaitReadable(m_listener->Get(), m_stop->Get(), -1) == Wait::Stopped)
            return;
        CFileDescriptor client(::accept4(m_listener->Get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        // The folder keeps other users out; the peer's identity is checked all the same.
        if (client.Valid() && PeerIsSameUser(client.Get()))
            Serve(client.Get());
    }
}

void CSingleInstance::Serve(int client)
{
    const auto deadline = Clock::now() + kRequestWait;
    std::string message;
    char chunk[kReadChunk];
    for (;;) {
        if (WaitReadable(client, m_stop->Get(), RemainingMs(deadline)) != Wait::Ready)
            return;
        const ssize_t got = ::read(client, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return;
        if (got == 0)
            break;
        message.append(chunk, static_cast<std::size_t>(got));
        if (message.size() > kMaxHandOverBytes)
            return;
    }
    const std::optional<std::string> word = DecodeHandOver(message);
    if (!word)
        return;
    SendAll(client, {&kHandOverAck, 1});
    m_onRequest(*word);
}

bool CSingleInstance::HandOver(const std::string& commandWord, Clock::time_point deadline) const
{
    sockaddr_un address{};
    FillAddress(m_socketPath, address);
    const CFileDescriptor channel(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!channel.Valid())
        return false;
    SetSendTimeout(channel.Get(), RemainingMs(deadline));
    if (::connect(channel.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return false;
    if (!PeerIsSameUser(channel.Get()) || !SendAll(channel.Get(), EncodeHandOver(commandWord))
        || ::shutdown(channel.Get(), SHUT_WR) != 0)
        return false;
    // An owner that ends before it read the request resets the connection: the start tries again
    // and may take its place. One that is merely slow has the request waiting for it.
    if (WaitReadable(channel.Get(), -1, RemainingMs(deadline)) == Wait::TimedOut)
        return true;
    char ack = 0;
    return ::recv(channel.Get(), &ack, 1, 0) == 1 && ack == kHandOverAck;
}

}  // namespace velmoor
