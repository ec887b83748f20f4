/*
 * Decodes a list of PNG resources on a thread that the constructor starts, and lets Take hand each
 * decoded image out once. The static s_running points at the latest preload; the destructor clears
 * it only when it still points at this object, then joins the thread. Decode publishes its results
 * under m_lock and sets m_done, which TakeDecoded waits for.
 */
#include "support/CPngPreload.h"

#include <algorithm>
#include <utility>

namespace velmoor {

CPngPreload* CPngPreload::s_running = nullptr;

CPngPreload::CPngPreload(std::vector<int> ids) : m_ids(std::move(ids))
{
    s_running = this;
    // The thread starts in the constructor body, after every member, including the ids it reads,
    // has been initialized.
    m_thread = std::thread([this] { Decode(); });
}

CPngPreload::~CPngPreload()
{
    if (s_running == this)
        s_running = nullptr;
    m_thread.join();
}

void CPngPreload::Decode()
{
    // Decoding fills a local map without the lock; the lock is held only to publish the finished
    // set.
    std::map<int, CSkinImage> images;
    for (int id : m_ids) {
        CSkinImage image;
        // An id that fails to decode is left out, so Take waits for the decoding and then answers
        // false for it.
        if (DecodePngResource(id, image))
            images.emplace(id, std::move(image));
    }
    std::lock_guard<std::mutex> lock(m_lock);
    m_images = std::move(images);
    m_done = true;
    m_decoded.notify_all();
}

bool CPngPreload::TakeDecoded(int id, CSkinImage& image)
{
    // m_ids is const after construction, so it is read without the lock.
    if (std::find(m_ids.begin(), m_ids.end(), id) == m_ids.end())
        return false;  // never waits for images it does not decode
    std::unique_lock<std::mutex> lock(m_lock);
    m_decoded.wait(lock, [this] { return m_done; });
    const auto it = m_images.find(id);
    if (it == m_images.end())
        return false;
    // The image is moved out and erased, so a second Take of the same id answers false.
    image = std::move(it->second);
    m_images.erase(it);
    return true;
}

bool CPngPreload::Take(int id, CSkinImage& image)
{
    return s_running != nullptr && s_running->TakeDecoded(id, image);
}

}  // namespace velmoor
