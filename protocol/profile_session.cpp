#include "protocol/profile_session.h"

#include "profile/name_rules.h"

#include <algorithm>

namespace velmorant {

ProfileSession::ProfileSession(SaveStoreFunction save)
    : save_(std::move(save)), head_(kProfileHeadSize, 0),
      applied_profile_(std::make_unique<ProfileData>())
{}

void ProfileSession::Load(ProfileList profiles, std::vector<std::uint8_t> head)
{
    std::lock_guard lock(mutex_);
    profiles_ = std::move(profiles);
    head_ = std::move(head);
    head_.resize(kProfileHeadSize, 0);
    current_index_ = ReadCurrentIndex(head_);
    ClampIndexLocked();
    *applied_profile_ = profiles_.empty() ? ProfileData{} : *profiles_[current_index_];
    full_apply_ = true;
    ++full_apply_serial_;
    ++generation_;
}

void ProfileSession::Edit(const ProfileEdit& edit)
{
    std::lock_guard lock(mutex_);
    if (profiles_.empty())
        return;
    edit(*profiles_[current_index_]);
    ++generation_;
}

void ProfileSession::Record(const ProfileEdit& edit)
{
    {
        std::lock_guard lock(mutex_);
        if (profiles_.empty())
            return;
        // The mouse already has its own change, so it goes into both copies; an edit of the user's
        // that has not been applied yet stays a difference and still goes out.
        edit(*profiles_[current_index_]);
        edit(*applied_profile_);
        ++generation_;
    }
    SaveLatest();
}

void ProfileSession::NoteMouseState(const ProfileEdit& edit)
{
    std::lock_guard lock(mutex_);
    if (profiles_.empty())
        return;
    edit(*applied_profile_);
}

void ProfileSession::SelectProfile(int index)
{
    std::lock_guard lock(mutex_);
    if (index < 0 || static_cast<std::size_t>(index) >= profiles_.size())
        return;
    current_index_ = index;
    ClampIndexLocked();
    full_apply_ = true;
    ++full_apply_serial_;
    ++generation_;
}

void ProfileSession::SetFullApply()
{
    std::lock_guard lock(mutex_);
    full_apply_ = true;
    ++full_apply_serial_;
}

void ProfileSession::EditList(
    const std::function<void(ProfileList&, std::int32_t& current_index)>& edit)
{
    std::lock_guard lock(mutex_);
    edit(profiles_, current_index_);
    std::erase(profiles_, nullptr);
    ClampIndexLocked();
    ++generation_;
}

void ProfileSession::SaveStore()
{
    SaveLatest();
}

ProfileData ProfileSession::CurrentProfile() const
{
    std::lock_guard lock(mutex_);
    return profiles_.empty() ? ProfileData{} : *profiles_[current_index_];
}

ProfileData ProfileSession::AppliedProfile() const
{
    std::lock_guard lock(mutex_);
    return *applied_profile_;
}

std::vector<std::u16string> ProfileSession::ProfileNames() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::u16string> names;
    names.reserve(profiles_.size());
    for (const auto& profile : profiles_)
        names.push_back(profile->profile_name.text());
    return names;
}

bool ProfileSession::HasProfileNamed(std::u16string_view name) const
{
    std::lock_guard lock(mutex_);
    return NameExists(profiles_, name);
}

int ProfileSession::current_index() const
{
    std::lock_guard lock(mutex_);
    return current_index_;
}

bool ProfileSession::full_apply() const
{
    std::lock_guard lock(mutex_);
    return full_apply_;
}

std::size_t ProfileSession::profile_count() const
{
    std::lock_guard lock(mutex_);
    return profiles_.size();
}

bool ProfileSession::HasPending() const
{
    std::lock_guard lock(mutex_);
    if (profiles_.empty())
        return false;
    return full_apply_ || DetectChanges(*profiles_[current_index_], *applied_profile_).Any();
}

std::optional<ApplySnapshot> ProfileSession::BeginApply() const
{
    std::lock_guard lock(mutex_);
    if (profiles_.empty())
        return std::nullopt;
    return ApplySnapshot{*profiles_[current_index_], *applied_profile_, full_apply_,
                         full_apply_serial_};
}

void ProfileSession::FinishApply(const ApplySnapshot& sent, const ChangeFlags& undelivered,
                                 bool all_delivered)
{
    auto taken = std::make_unique<ProfileData>(sent.current);
    {
        std::lock_guard lock(mutex_);
        CopyGroups(undelivered, *applied_profile_, *taken);
        applied_profile_ = std::move(taken);
        if (all_delivered && full_apply_serial_ == sent.full_apply_serial)
            full_apply_ = false;
        ++generation_;
    }
    SaveLatest();
}

// Keeps current_index a valid index and mirrors it into the head, where the file carries it.
void ProfileSession::ClampIndexLocked()
{
    const auto last = static_cast<std::int32_t>(profiles_.size()) - 1;
    current_index_ = std::clamp(current_index_, std::int32_t{0}, std::max(last, std::int32_t{0}));
    WriteCurrentIndex(head_, current_index_);
}

// The image is taken under the state lock, the write done under the save lock only, so a slow
// disk never holds up an edit. Generations order the writes: an image older than the one on
// disk is dropped instead of written over it, and one already there is not written again.
void ProfileSession::SaveLatest()
{
    StoreImage image;
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        // The file needs at least one profile; there is nothing to save before a load.
        if (profiles_.empty())
            return;
        image.head = head_;
        image.profiles.reserve(profiles_.size());
        for (const auto& profile : profiles_)
            image.profiles.push_back(std::make_unique<ProfileData>(*profile));
        generation = generation_;
    }
    std::lock_guard save_lock(save_mutex_);
    if (generation <= saved_generation_ || !save_)
        return;
    if (save_(image))
        saved_generation_ = generation;
}

} // namespace velmorant
