#include "system/win32/CSingleInstance.h"

#include "system/HandOverMessage.h"
#include "system/win32/ProcessList.h"
#include "system/win32/WideText.h"

#include <cstdint>
#include <cstdio>
#include <system_error>
#include <vector>

#include <sddl.h>

namespace velmoor {

namespace {

using Clock = std::chrono::steady_clock;

// A sender has this long to deliver its whole request; a silent one cannot hold the channel.
constexpr std::chrono::milliseconds kRequestWait{500};
// The pipe's buffers: one request fits whole.
constexpr DWORD kPipeBuffer = static_cast<DWORD>(kMaxHandOverBytes + 1);

// The user this process runs as, as a SID string; "" when it cannot be read.
std::string CurrentUserSid()
{
    std::vector<unsigned char> sid = ProcessUser(::GetCurrentProcess());
    wchar_t* text = nullptr;
    if (sid.empty() || !::ConvertSidToStringSidW(static_cast<PSID>(sid.data()), &text))
        return {};
    const std::string key = Utf8Text(text);
    ::LocalFree(text);
    return key;
}

// The folder as Windows compares names: separators and letter case do not make another folder.
std::string FolderIdentity(const std::string& programFolder)
{
    std::wstring folder = WidePath(programFolder);
    while (folder.size() > 1 && folder.back() == L'\\')
        folder.pop_back();
    if (!folder.empty())
        ::CharUpperBuffW(folder.data(), static_cast<DWORD>(folder.size()));
    return Utf8Text(folder);
}

int RemainingMs(Clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

enum class Wait { Ready, Stopped, TimedOut };

// Waits for an overlapped operation on `file` to end; a set `stop` (or null) ends the wait first.
// The operation is cancelled unless it ended.
Wait WaitForOperation(HANDLE file, OVERLAPPED& operation, HANDLE stop, DWORD timeoutMs, DWORD& transferred)
{
    const HANDLE events[] = {operation.hEvent, stop};
    const DWORD count = stop != nullptr ? 2 : 1;
    const DWORD woken = ::WaitForMultipleObjects(count, events, FALSE, timeoutMs);
    if (woken != WAIT_OBJECT_0) {
        ::CancelIoEx(file, &operation);
        ::GetOverlappedResult(file, &operation, &transferred, TRUE);
        return woken == WAIT_TIMEOUT ? Wait::TimedOut : Wait::Stopped;
    }
    return ::GetOverlappedResult(file, &operation, &transferred, FALSE) ? Wait::Ready : Wait::Stopped;
}

// One overlapped read or write of `bytes`, bounded as WaitForOperation bounds it; the bytes moved.
struct stTransfer {
    Wait wait = Wait::Stopped;
    DWORD bytes = 0;
    DWORD error = ERROR_SUCCESS;
};

stTransfer Transfer(HANDLE file, bool reading, void* buffer, DWORD size, HANDLE stop, DWORD timeoutMs)
{
    stTransfer result;
    const CWinHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event.Valid())
        return result;
    OVERLAPPED operation{};
    operation.hEvent = event.Get();
    const BOOL done = reading ? ::ReadFile(file, buffer, size, nullptr, &operation)
                              : ::WriteFile(file, buffer, size, nullptr, &operation);
    if (!done && ::GetLastError() != ERROR_IO_PENDING) {
        result.error = ::GetLastError();
        return result;
    }
    result.wait = WaitForOperation(file, operation, stop, timeoutMs, result.bytes);
    if (result.wait == Wait::Stopped)
        result.error = ::GetLastError();
    return result;
}

HANDLE NewPipeInstance(const std::wstring& name, bool first)
{
    // Only this user may write to the pipe (the default access rules), and never from another machine.
    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    return ::CreateNamedPipeW(name.c_str(), openMode,
                              PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                              PIPE_UNLIMITED_INSTANCES, kPipeBuffer, kPipeBuffer, 0, nullptr);
}

}  // namespace

std::unique_ptr<ISingleInstance> CreateSingleInstance(const std::string& programFolder)
{
    return std::make_unique<CSingleInstance>(programFolder);
}

CSingleInstance::CSingleInstance(const std::string& programFolder)
{
    const std::string user = CurrentUserSid();
    if (user.empty())
        return;
    const std::string key = NameKey(user + "\n" + FolderIdentity(programFolder));
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    m_mutexName = L"Local\\velmoor-" + WideText(key);
    // Pipes are seen by every session: the session's number keeps each session's program apart.
    m_pipeName = L"\\\\.\\pipe\\velmoor-" + std::to_wstring(session) + L"-" + WideText(key);
}

CSingleInstance::~CSingleInstance()
{
    StopListening();
    // Released by its owning thread; from any other the handle's closing abandons it, which the
    // next claim takes as free all the same.
    if (m_owner && ::GetCurrentThreadId() == m_ownerThread)
        ::ReleaseMutex(m_mutex.Get());
}

CSingleInstance::LockState CSingleInstance::TakeLock()
{
    if (m_mutexName.empty())
        return LockState::Failed;
    if (!m_mutex.Valid()) {
        m_mutex.Reset(::CreateMutexW(nullptr, FALSE, m_mutexName.c_str()));
        if (!m_mutex.Valid())
            return LockState::Failed;
    }
    switch (::WaitForSingleObject(m_mutex.Get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED:  // its holder ended without letting go
        m_owner = true;
        m_ownerThread = ::GetCurrentThreadId();
        return LockState::Taken;
    case WAIT_TIMEOUT: return LockState::HeldElsewhere;
    default: return LockState::Failed;
    }
}

bool CSingleInstance::StartListening(RequestHandler onRequest)
{
    // The first instance: a pipe of that name made by anyone else first is refused.
    m_firstPipe.Reset(NewPipeInstance(m_pipeName, true));
    m_stop.Reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!m_firstPipe.Valid() || !m_stop.Valid())
        return false;
    m_onRequest = std::move(onRequest);
    try {
        m_worker = std::thread([this] { Listen(); });
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void CSingleInstance::StopListening()
{
    if (m_worker.joinable()) {
        ::SetEvent(m_stop.Get());
        m_worker.join();
    }
    m_firstPipe.Reset();
}

void CSingleInstance::Listen()
{
    for (;;) {
        CWinHandle pipe = m_firstPipe.Valid() ? std::move(m_firstPipe) : CWinHandle(NewPipeInstance(m_pipeName, false));
        if (!pipe.Valid())
            return;
        const CWinHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event.Valid())
            return;
        OVERLAPPED connecting{};
        connecting.hEvent = event.Get();
        bool connected = ::ConnectNamedPipe(pipe.Get(), &connecting) != 0 || ::GetLastError() == ERROR_PIPE_CONNECTED;
        if (!connected && ::GetLastError() == ERROR_IO_PENDING) {
            DWORD unused = 0;
            if (WaitForOperation(pipe.Get(), connecting, m_stop.Get(), INFINITE, unused) != Wait::Ready)
                return;
            connected = true;
        }
        if (::WaitForSingleObject(m_stop.Get(), 0) == WAIT_OBJECT_0)
            return;
        if (connected)
            Serve(pipe.Get());
        ::DisconnectNamedPipe(pipe.Get());
    }
}

void CSingleInstance::Serve(HANDLE pipe)
{
    const auto deadline = Clock::now() + kRequestWait;
    std::vector<char> buffer(kPipeBuffer);
    const stTransfer read = Transfer(pipe, true, buffer.data(), kPipeBuffer, m_stop.Get(), RemainingMs(deadline));
    // A message longer than the buffer reads as ERROR_MORE_DATA: too long to be a request.
    if (read.wait != Wait::Ready)
        return;
    const std::optional<std::string> word = DecodeHandOver(std::string_view(buffer.data(), read.bytes));
    if (!word)
        return;
    char ack = kHandOverAck;
    Transfer(pipe, false, &ack, 1, m_stop.Get(), RemainingMs(deadline));
    // The sender reads the answer before it lets go; the instance is disconnected only then.
    char rest = 0;
    Transfer(pipe, true, &rest, 1, m_stop.Get(), RemainingMs(deadline));
    m_onRequest(*word);
}

bool CSingleInstance::HandOver(const std::string& commandWord, Clock::time_point deadline) const
{
    CWinHandle channel;
    while (!channel.Valid()) {
        channel.Reset(::CreateFileW(m_pipeName.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_OVERLAPPED, nullptr));
        if (channel.Valid())
            break;
        // Every instance is busy with another start: wait for one within the time left.
        if (::GetLastError() != ERROR_PIPE_BUSY || RemainingMs(deadline) == 0
            || !::WaitNamedPipeW(m_pipeName.c_str(), static_cast<DWORD>(RemainingMs(deadline))))
            return false;
    }
    DWORD mode = PIPE_READMODE_MESSAGE;
    if (!::SetNamedPipeHandleState(channel.Get(), &mode, nullptr, nullptr))
        return false;
    std::string message = EncodeHandOver(commandWord);
    const stTransfer sent = Transfer(channel.Get(), false, message.data(), static_cast<DWORD>(message.size()), nullptr,
                                     static_cast<DWORD>(RemainingMs(deadline)));
    if (sent.wait != Wait::Ready || sent.bytes != message.size())
        return false;
    // An owner that ends before it read the request breaks the pipe: the start tries again and
    // may take its place. One that is merely slow has the request waiting for it.
    char ack = 0;
    const stTransfer answer = Transfer(channel.Get(), true, &ack, 1, nullptr, static_cast<DWORD>(RemainingMs(deadline)));
    if (answer.wait == Wait::TimedOut)
        return true;
    return answer.wait == Wait::Ready && answer.bytes == 1 && ack == kHandOverAck;
}

}  // namespace velmoor
