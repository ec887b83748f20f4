#pragma once
#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace velmoor::test {

// A chat service on loopback that misbehaves in one chosen way. It may answer the registration
// properly, so that the calls after it meet the misbehaviour too.
class FakeChatService {
public:
    enum class Behaviour {
        Silent,         // accepts and never answers
        Trickle,        // starts a long answer and sends one byte now and then, forever
        NotHttp,        // answers bytes that are no HTTP at all, then closes
        Body,           // answers status `status` with `body`
    };

    FakeChatService(Behaviour behaviour, bool answerInit, int status = 200, std::string body = {});
    ~FakeChatService();
    FakeChatService(const FakeChatService&) = delete;
    FakeChatService& operator=(const FakeChatService&) = delete;

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    // A loopback origin on which nothing listens.
    static std::string DeadOrigin();

private:
    struct Connection {
        int fd;
        std::string request;
        bool answered = false;
        bool trickling = false;
    };

    void Run();
    // Answers a complete request; true when the connection is done with.
    bool Serve(Connection& connection);

    Behaviour m_behaviour;
    bool m_answerInit;
    int m_status;
    std::string m_body;
    int m_listen = -1;
    int m_port = 0;
    int m_stopPipe[2] = {-1, -1};
    std::vector<Connection> m_connections;
    std::thread m_thread;
};

}  // namespace velmoor::test
