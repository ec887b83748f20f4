// One program per user and program folder: the lock, the hand-over of a later start's word, and
// the channel's defence against dead owners, garbage and other users.
#include "system/linux/CSingleInstance.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "common/ScratchFolder.h"
#include "system/linux/CFileDescriptor.h"
#include "system/HandOverMessage.h"

namespace velmoor::test {
namespace {

namespace fs = std::filesystem;
using Claim = ISingleInstance::Claim;

// Two program folders, so that each gets its own lock and channel.
constexpr const char* kProgramFolder = "/opt/velmoor-a/";
constexpr const char* kOtherProgramFolder = "/opt/velmoor-b/";
// Waits for what another thread or process does; generous, only a failing test waits it out.
constexpr auto kEventWait = std::chrono::seconds(10);
constexpr uid_t kNobody = 65534;

// The words handed to an owner, collected from its worker thread.
class Requests {
public:
    // The handler captures this, so the Requests object must outlive every call of the handler.
    ISingleInstance::RequestHandler Handler()
    {
        return [this](const std::string& word) {
            // The owner's worker thread calls the handler while the test thread may be waiting in
            // Await, hence the lock.
            std::lock_guard<std::mutex> lock(m_lock);
            m_words.push_back(word);
            m_arrived.notify_all();
        };
    }

    // The words once `count` have arrived (or those there are when none come any more).
    std::vector<std::string> Await(std::size_t count)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        // After the wait runs out, whatever words have arrived are returned, so a missing word
        // shows as a mismatch rather than a hang.
        m_arrived.wait_for(lock, kEventWait, [&] { return m_words.size() >= count; });
        return m_words;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    std::vector<std::string> m_words;
};

ISingleInstance::RequestHandler Unexpected()
{
    // Later starts only hand over, so any word reaching their handler is a failure.
    return [](const std::string& word) { ADD_FAILURE() << "a start that handed over got " << word; };
}

// A raw client of the channel, as any program of the user could open it.
class RawClient {
public:
    explicit RawClient(const std::string& socketPath) : m_fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The zeroed address keeps the last byte of sun_path as a terminator even when the path is
        // cut.
        std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
        // The receive timeout keeps Acknowledged from blocking forever on an owner that never
        // answers.
        const timeval limit{static_cast<time_t>(kEventWait.count()), 0};
        ::setsockopt(m_fd.Get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        m_connected = ::connect(m_fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }

    bool Connected() const { return m_connected; }
    // MSG_NOSIGNAL turns a closed channel into an ignored error instead of a SIGPIPE that would
    // end the test.
    void Send(const std::string& bytes) const { ::send(m_fd.Get(), bytes.data(), bytes.size(), MSG_NOSIGNAL); }
    // Closing only the sending side marks the request as complete while the answer can still be
    // read.
    void EndSending() const { ::shutdown(m_fd.Get(), SHUT_WR); }
    // True when the owner answered with its acknowledgement, false when it closed without one.
    bool Acknowledged() const
    {
        char answer = 0;
        // A timeout, a close without data, or any other byte all count as no acknowledgement.
        return ::recv(m_fd.Get(), &answer, 1, 0) == 1 && answer == kHandOverAck;
    }

private:
    CFileDescriptor m_fd;
    bool m_connected = false;
};

class SingleInstance : public ::testing::Test {
protected:
    std::unique_ptr<CSingleInstance> Make(const std::string& programFolder = kProgramFolder) const
    {
        // Every instance uses the scratch folder as its runtime folder, so the user's real one is
        // never touched.
        return std::make_unique<CSingleInstance>(programFolder, runtime.Path().string());
    }

    // A later start of the program in `programFolder`: what its claim came to.
    Claim LaterStart(const std::string& word, const std::string& programFolder = kProgramFolder) const
    {
        // The instance is destroyed at the end of the statement, once it has handed over.
        return Make(programFolder)->ClaimOrHandOver(word, Unexpected());
    }

    ScratchFolder runtime{"velmoor-runtime"};
};

TEST_F(SingleInstance, TheFirstStartOwnsAndLaterStartsHandTheirWordsToIt)
{
    Requests requests;
    const auto owner = Make();
    ASSERT_EQ(owner->ClaimOrHandOver("ns", requests.Handler()), Claim::Owner);

    // A word of the limit plus 5 bytes arrives cut to its first kMaxHandOverWordBytes bytes.
    const std::string overlong(kMaxHandOverWordBytes + 5, 'w');
    const std::vector<std::pair<std::string, std::string>> words = {
        {"ns", "ns"}, {"-hh", "-hh"}, {"", ""}, {"ns 3", "ns 3"}, {"启动", "启动"},
        {overlong, overlong.substr(0, kMaxHandOverWordBytes)},
    };
    std::vector<std::string> expected;
    for (const auto& [word, received] : words) {
        EXPECT_EQ(LaterStart(word), Claim::HandedOver) << word.size();
        expected.push_back(received);
    }
    // The words are expected in the order they were sent, including the empty one.
    EXPECT_EQ(requests.Await(expected.size()), expected);
}

TEST_F(SingleInstance, AnOwnersEndLetsTheNextStartOwnAndTakesTheChannelsName)
{
    auto owner = Make();
    ASSERT_EQ(owner->ClaimOrHandOver("ns", Requests().Handler()), Claim::Owner);
    const std::string socketPath = owner->SocketPath();
    EXPECT_TRUE(fs::exists(socketPath));
    owner.reset();
    // Destroying the owner removes its channel's name.
    EXPECT_FALSE(fs::exists(socketPath));

    Requests requests;
    const auto next = Make();
    EXPECT_EQ(next->ClaimOrHandOver("-hh", requests.Handler()), Claim::Owner);
    EXPECT_EQ(LaterStart("ns"), Claim::HandedOver);
    EXPECT_EQ(requests.Await(1), std::vector<std::string>{"ns"});
}

TEST_F(SingleInstance, AKilledOwnerNeverBlocksTheNextStart)
{
    int ready[2];
    // The child writes through this pipe once it has claimed, so the kill comes only after the
    // claim.
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        const auto owner = Make();
        // 'o' means the child owns; 'x' is anything else.
        const char claimed = owner->ClaimOrHandOver("ns", [](const std::string&) {}) == Claim::Owner ? 'o' : 'x';
        CFileDescriptor::WriteAll(ready[1], {&claimed, 1});
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char claimed = 0;
    EXPECT_EQ(::read(ready[0], &claimed, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(claimed, 'o') << "the child owned first";
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A new instance for the same folders names the same path, which the killed owner left behind.
    EXPECT_TRUE(fs::exists(Make()->SocketPath())) << "the killed owner left its channel's name";

    Requests requests;
    const auto heir = Make();
    EXPECT_EQ(heir->ClaimOrHandOver("ns", requests.Handler()), Claim::Owner);
    // The heir replaced the leftover name with a live channel, so the later start reaches it.
    EXPECT_EQ(LaterStart("ns"), Claim::HandedOver) << "the left name was replaced by a live channel";
    EXPECT_EQ(requests.Await(1), std::vector<std::string>{"ns"});
}

TEST_F(SingleInstance, GarbageOnTheChannelIsIgnoredAndLeavesItWorking)
{
    Requests requests;
    const auto owner = Make();
    ASSERT_EQ(owner->ClaimOrHandOver("ns", requests.Handler()), Claim::Owner);
    const std::string header(kHandOverHeader);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Each case is rejected without an acknowledgement: no header, another header, a partial
    // header, a word over the limit, a zero byte in the word, or a flood.
    const std::vector<Case> cases = {
        {"nothing", ""},
        {"another header", "velmoor-start/2\nns"},
        {"a header cut short", header.substr(0, 5)},
        {"a word over the limit", header + std::string(kMaxHandOverWordBytes + 1, 'w')},
        {"a zero byte in the word", header + std::string("n\0s", 3)},
        {"a flood", std::string(64 * 1024, 'x')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RawClient client(owner->SocketPath());
        ASSERT_TRUE(client.Connected());
        client.Send(c.bytes);
        client.EndSending();
        EXPECT_FALSE(client.Acknowledged());
    }
    // One that never finishes its request holds the channel only for a while.
    const RawClient silent(owner->SocketPath());
    // This client never ends sending and stays connected to the end of the test; the later start
    // must still be heard.
    silent.Send(header + "ns");
    EXPECT_EQ(LaterStart("ns"), Claim::HandedOver);
    EXPECT_EQ(requests.Await(1), std::vector<std::string>{"ns"});
}

TEST_F(SingleInstance, ProgramsInDifferentFoldersDoNotMeet)
{
    Requests first;
    Requests second;
    const auto a = Make(kProgramFolder);
    const auto b = Make(kOtherProgramFolder);
    EXPECT_EQ(a->ClaimOrHandOver("ns", first.Handler()), Claim::Owner);
    EXPECT_EQ(b->ClaimOrHandOver("ns", second.Handler()), Claim::Owner);
    // Different program folders get different channel paths, so both can own at once.
    EXPECT_NE(a->SocketPath(), b->SocketPath());
    EXPECT_EQ(LaterStart("a", kProgramFolder), Claim::HandedOver);
    EXPECT_EQ(LaterStart("b", kOtherProgramFolder), Claim::HandedOver);
    EXPECT_EQ(first.Await(1), std::vector<std::string>{"a"});
    EXPECT_EQ(second.Await(1), std::vector<std::string>{"b"});
}

TEST_F(SingleInstance, WithoutAUsableFolderEveryStartGoesOnAlone)
{
    // This path plus a socket name exceeds the 108 bytes of a Linux sun_path, so like the empty
    // folder it leaves no channel.
    const std::string tooLong = (runtime.Path() / std::string(120, 'd')).string();
    for (const std::string& folder : {std::string(), tooLong}) {
        SCOPED_TRACE(folder);
        CSingleInstance first(kProgramFolder, folder);
        CSingleInstance second(kProgramFolder, folder);
        // Unavailable for both starts: neither owns and neither hands over.
        EXPECT_EQ(first.ClaimOrHandOver("ns", Unexpected()), Claim::Unavailable);
        EXPECT_EQ(second.ClaimOrHandOver("ns", Unexpected()), Claim::Unavailable);
    }
}

TEST_F(SingleInstance, AnotherUserIsNotHeardEvenWhereTheFolderLetsThemIn)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    Requests requests;
    const auto owner = Make();
    ASSERT_EQ(owner->ClaimOrHandOver("ns", requests.Handler()), Claim::Owner);
    // A folder opened by mistake: only the peer's identity still keeps others out.
    ::chmod(runtime.Path().c_str(), 0755);
    ::chmod(owner->SocketPath().c_str(), 0777);
    const std::string socketPath = owner->SocketPath();
    // Encoded exactly as a later start would send it, so only the sender's identity differs.
    const std::string request = EncodeHandOver("ns");

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Exit codes: 3 when setuid fails, 2 when it cannot connect, 1 when it was acknowledged, 0
        // when it was ignored.
        if (::setuid(kNobody) != 0)
            ::_exit(3);
        const RawClient client(socketPath);
        if (!client.Connected())
            ::_exit(2);
        client.Send(request);
        client.EndSending();
        ::_exit(client.Acknowledged() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered another user, 2: could not connect, 3: no setuid";
    EXPECT_EQ(LaterStart("-hh"), Claim::HandedOver);
    // The later start's word must be the only one that arrived, so the other user's "ns" never
    // reached the handler.
    EXPECT_EQ(requests.Await(1), std::vector<std::string>{"-hh"}) << "nothing of the other user's";
}

}  // namespace
}  // namespace velmoor::test
