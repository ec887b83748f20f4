#pragma once
#include <functional>

namespace velmoor {

// A subscription to the platform's network changes for as long as this object lives.
class CNetworkWatch {
public:
    CNetworkWatch() = default;
    ~CNetworkWatch() { Stop(); }
    CNetworkWatch(const CNetworkWatch&) = delete;
    CNetworkWatch& operator=(const CNetworkWatch&) = delete;

    // `observer` runs on the UI thread with whether a network is available, at every change.
    void Start(std::function<void(bool available)> observer);
    void Stop();

private:
    unsigned m_id = 0;
};

}  // namespace velmoor
