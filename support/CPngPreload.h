#pragma once
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "support/CSkinImage.h"

namespace velmoor {

// Decodes PNG resources on a thread of its own while the program starts (the toolkit's start
// mostly waits on the X server and the session bus), so that the first window's LoadPngImage
// finds its images decoded instead of decoding them on the user-interface thread. One preload at
// a time; its owner keeps it for the run.
class CPngPreload {
public:
    explicit CPngPreload(std::vector<int> ids);
    // Waits for the decoding; images nobody took go with it.
    ~CPngPreload();
    CPngPreload(const CPngPreload&) = delete;
    CPngPreload& operator=(const CPngPreload&) = delete;

    // Moves the preloaded image of resource `id` into `image` as LoadPngImage would have loaded
    // it, waiting for the decoding. False when `id` was not preloaded, is missing or was taken.
    static bool Take(int id, CSkinImage& image);

private:
    void Decode();
    bool TakeDecoded(int id, CSkinImage& image);

    static CPngPreload* s_running;  // the preload under way; not owned

    const std::vector<int> m_ids;
    std::mutex m_lock;
    std::condition_variable m_decoded;
    bool m_done = false;
    std::map<int, CSkinImage> m_images;
    std::thread m_thread;
};

}  // namespace velmoor
