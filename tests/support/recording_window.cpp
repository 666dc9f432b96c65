/*
 * Collects messages posted from other threads and lets a test count them, wait for them or take
 * them in order. Post appends under the mutex and wakes the waiters; messages are never erased,
 * and taken_ marks how far Take has come, so taking does not affect Count or WaitFor.
 */
#include "tests/support/recording_window.h"

#include <algorithm>
#include <ostream>

namespace velmorant::testing {

void PrintTo(const PostedMessage& posted, std::ostream* out)
{
    *out << std::hex << "{0x" << posted.message << ", 0x" << posted.wparam << ", " << std::dec
         << posted.lparam << "}";
}

RecordingWindow::RecordingWindow(std::chrono::steady_clock::duration patience) : patience_(patience)
{}

VelmorantWindow RecordingWindow::handle()
{
    // The handle carries a bare pointer to this object, which must therefore outlive whoever posts
    // through it.
    return {&RecordingWindow::Post, this};
}

int RecordingWindow::Count(const PostedMessage& wanted)
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count(messages_.begin(), messages_.end(), wanted));
}

bool RecordingWindow::WaitFor(const PostedMessage& wanted, int count)
{
    std::unique_lock lock(mutex_);
    return posted_.wait_for(lock, patience_, [&] {
        // Counts from the very first message, so one that came before the call satisfies the wait
        // at once.
        return std::count(messages_.begin(), messages_.end(), wanted) >= count;
    });
}

std::vector<PostedMessage> RecordingWindow::Take(std::size_t count)
{
    std::vector<PostedMessage> taken;
    std::unique_lock lock(mutex_);
    while (taken.size() < count) {
        // The patience starts anew for each message: Take(3) with two waiting returns those two
        // after one full patience.
        if (!posted_.wait_for(lock, patience_, [&] { return taken_ < messages_.size(); }))
            break;
        taken.push_back(messages_[taken_++]);
    }
    return taken;
}

std::size_t RecordingWindow::Waiting()
{
    std::lock_guard lock(mutex_);
    return messages_.size() - taken_;
}

void RecordingWindow::Post(void* context, std::uint32_t message, std::uintptr_t wparam,
                           std::intptr_t lparam)
{
    auto* window = static_cast<RecordingWindow*>(context);
    std::lock_guard lock(window->mutex_);
    window->messages_.push_back({message, wparam, lparam});
    window->posted_.notify_all();
}

} // namespace velmorant::testing
