#pragma once

#include "profile/profile_data.h"
#include "profile/profile_store.h"
#include "protocol/change_detection.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmorant {

// What one save of the profile store writes, copied under the session's lock.
struct StoreImage {
    std::vector<std::uint8_t> head; // kProfileHeadSize bytes
    ProfileList profiles;
};

// Writes the image to the profile file; true when it was written. Called with no session lock
// held, one call at a time.
using SaveStoreFunction = std::function<bool(const StoreImage&)>;

using ProfileEdit = std::function<void(ProfileData&)>;

// What one apply works on, taken under the lock so that it is consistent.
struct ApplySnapshot {
    ProfileData current;
    ProfileData applied;
    bool full_apply = false;
    std::uint64_t full_apply_serial = 0;
};

// The profile list, the head, the current profile, applied_profile and full_apply, shared by the
// UI thread (edits, selection, status handling) and the apply thread (snapshot, then record of
// what it sent). Every member function is thread-safe and holds the lock only briefly; the
// functions given to Edit, Record and EditList run under it and must not call back in.
// A save never writes an older state over a newer one.
class ProfileSession {
public:
    explicit ProfileSession(SaveStoreFunction save);

    // Takes the loaded store; current_index is clamped into the list. Copies the current
    // profile into applied_profile and sets full_apply. Until a non-empty list is loaded, edits
    // do nothing and there is nothing to apply.
    void Load(ProfileList profiles, std::vector<std::uint8_t> head);

    // A plain edit of the current profile from the UI.
    void Edit(const ProfileEdit& edit);
    // A change the mouse made itself: made in the current profile and in applied_profile alike
    // (so it is not sent back, while the user's unapplied edits still are), then the store saved.
    // The edit runs once on each copy, so it must depend on nothing but the profile it is given.
    void Record(const ProfileEdit& edit);
    // What the mouse says it holds where the current profile wants otherwise: made in
    // applied_profile only, so that group differs and goes out again with the next apply.
    void NoteMouseState(const ProfileEdit& edit);

    // Makes the profile at index current (and the head's current_index); sets full_apply.
    void SelectProfile(int index);
    void SetFullApply();

    // List operations (add, delete, rename, import): the list and current_index may be changed
    // freely; afterwards null entries are dropped and current_index is clamped into the list.
    void EditList(const std::function<void(ProfileList&, std::int32_t& current_index)>& edit);
    void SaveStore();

    ProfileData CurrentProfile() const;
    ProfileData AppliedProfile() const;
    std::vector<std::u16string> ProfileNames() const;
    // True when a profile of the list has this name, without regard to case.
    bool HasProfileNamed(std::u16string_view name) const;
    int current_index() const;
    bool full_apply() const;
    std::size_t profile_count() const;
    // Something the mouse has not taken yet: a full apply due, or a group of the current profile
    // that differs from applied_profile.
    bool HasPending() const;

    // The apply thread's side. BeginApply is empty when no profile is loaded.
    std::optional<ApplySnapshot> BeginApply() const;
    // applied_profile becomes what the mouse took: the snapshot, except that each undelivered
    // group keeps its old fields and so stays pending (an edit made meanwhile stays different
    // too). full_apply is cleared only when the mouse took every report and it was not set again
    // meanwhile. Then the store is saved as it stands by then.
    void FinishApply(const ApplySnapshot& sent, const ChangeFlags& undelivered, bool all_delivered);

private:
    void ClampIndexLocked();
    void SaveLatest();

    SaveStoreFunction save_;
    mutable std::mutex mutex_;
    ProfileList profiles_;
    std::vector<std::uint8_t> head_;
    std::int32_t current_index_ = 0;
    std::unique_ptr<ProfileData> applied_profile_;
    bool full_apply_ = false;
    std::uint64_t full_apply_serial_ = 0;
    std::uint64_t generation_ = 0;

    std::mutex save_mutex_;
    std::uint64_t saved_generation_ = 0;
};

} // namespace velmorant
