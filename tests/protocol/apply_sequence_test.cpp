/*
 * Runs ApplySequence on a real ProfileSession, with ports that record calls instead of reaching a
 * mouse. An apply stops the watchdog, shows the ring, sends the pending reports, restarts the
 * watchdog, saves and hides the ring, and the tests compare that order with one shared log.
 * Fixture fields decide how a send ends, so the tests can refuse a report, declare one impossible
 * to carry, or edit the session in the middle of an apply. What counts as settled afterwards is
 * read back through the session's applied profile, its full_apply flag and HasPending.
 */
#include "profile/button_function.h"
#include "profile/profile_defaults.h"
#include "protocol/apply_sequence.h"
#include "protocol/profile_session.h"
#include "protocol/report.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmorant {
namespace {

constexpr auto kMacro = static_cast<std::uint8_t>(ButtonFunction::Macro);

// Compares the whole storage, so fields that raise no report, such as move_mode and the profile
// name, must match as well.
bool SameBytes(const ProfileData& a, const ProfileData& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Makes the entry a press and release of one key. The index counts from 0, while the report
// carries the index plus one.
void GiveMacro(ProfileData& profile, int entry)
{
    ButtonEntry& button = profile.buttons[entry];
    button.function_code = kMacro;
    button.macro_event_count = 2;
    button.macro_events[0] = {4, kMacroPressed, 20};
    button.macro_events[1] = {4, kMacroReleased, 20};
}

// The apply over recording ports: every port call and every report lands in one log, in order.
class ApplySequenceTest : public ::testing::Test {
protected:
    // Loads one profile with macros on entries 4 and 9. Nothing has been applied yet, so the first
    // Apply of each test is a full one.
    ApplySequenceTest()
    {
        ProfileList profiles;
        profiles.push_back(std::make_unique<ProfileData>());
        MakeNewProfile(*profiles[0], u"Profile1");
        GiveMacro(*profiles[0], 4);
        GiveMacro(*profiles[0], 9);
        session.Load(std::move(profiles), std::vector<std::uint8_t>(kProfileHeadSize, 0));
    }

    ApplyPorts Ports()
    {
        // The lambdas capture the fixture and read its fields when called, so a test can change
        // the mouse's behaviour after the sequence has been built.
        return {
            .awaiting_device = [this] { return awaiting_device; },
            .send_report =
                [this](const std::uint8_t* report, int length) {
                    char line[16];
                    std::snprintf(line, sizeof line, "send %02x", report[0]);
                    log.emplace_back(line);
                    // Recorded before the outcome is chosen: refused and uncarried reports appear
                    // in the log too, and sent.size() is already the 1-based number of this send.
                    sent.emplace_back(report, report + length);
                    // Runs while the apply is still under way, which lets a test change the
                    // session between two reports.
                    if (during_send)
                        during_send();
                    // Tested before refused_send, so a report matching both counts as not carried.
                    if (report[0] == not_carried_kind)
                        return Delivery::NotCarried;
                    return sent.size() == refused_send ? Delivery::NotDelivered
                                                       : Delivery::Delivered;
                },
            .stop_watchdog = [this] { log.emplace_back("stop watchdog"); },
            .start_watchdog = [this] { log.emplace_back("start watchdog"); },
            .show_apply_ring =
                [this] {
                    log.emplace_back("show ring");
                    return has_apply_ring;
                },
            .hide_apply_ring = [this] { log.emplace_back("hide ring"); },
        };
    }

    // The reports of the next apply, after a first apply that settled everything.
    std::vector<std::string> KindsAfterEdit(const ProfileEdit& edit)
    {
        sequence.Apply();
        session.Edit(edit);
        return KindsOfNextApply();
    }

    // Clears the log first, so only the coming apply is seen, then strips the five characters of
    // "send " to leave the kind in hex.
    std::vector<std::string> KindsOfNextApply()
    {
        log.clear();
        sequence.Apply();
        std::vector<std::string> kinds;
        for (const std::string& line : log) {
            if (line.starts_with("send"))
                kinds.push_back(line.substr(5));
        }
        return kinds;
    }

    std::vector<std::string> log;
    // Not cleared between applies, so a refused_send for a later apply has to be counted from the
    // current size.
    std::vector<std::vector<std::uint8_t>> sent;
    std::vector<StoreImage> saved;
    bool awaiting_device = false;
    // The 1-based number of the send that the mouse does not take; 0 for none.
    std::size_t refused_send = 0;
    // The kind of report the transport cannot carry; 0 for none.
    std::uint8_t not_carried_kind = 0;
    bool has_apply_ring = true;
    std::function<void()> during_send;
    ProfileSession session{[this](const StoreImage& image) {
        log.emplace_back("save");
        // Each profile is copied into its own allocation, so saved keeps the state at the time of
        // the save whatever the session does next.
        StoreImage copy{image.head, {}};
        for (const auto& profile : image.profiles)
            copy.profiles.push_back(std::make_unique<ProfileData>(*profile));
        saved.push_back(std::move(copy));
        return true;
    }};
    // Must stay declared after session: members are initialised in declaration order, and the
    // sequence is given the session when it is built.
    ApplySequence sequence{session, Ports()};
};

TEST_F(ApplySequenceTest, FullApplySendsEveryGroupThenEachMacroByButtonNumber)
{
    // Five group reports plus one for each of the two macros.
    EXPECT_EQ(sequence.Apply().reports, 7);
    const std::vector<std::string> expected = {
        "stop watchdog", "show ring", "send 0c", "send 04",        "send 05", "send 06",
        "send 08",       "send 09",   "send 09", "start watchdog", "save",    "hide ring"};
    EXPECT_EQ(log, expected);
    // The five group reports take places 0 to 4, so the macros are at 5 and 6.
    EXPECT_EQ(sent[5][2], 5) << "button number of entry 4";
    EXPECT_EQ(sent[6][2], 10) << "button number of entry 9";
    EXPECT_FALSE(session.full_apply());
    EXPECT_TRUE(SameBytes(session.AppliedProfile(), session.CurrentProfile()));
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_TRUE(SameBytes(*saved[0].profiles[0], session.CurrentProfile()));
}

TEST_F(ApplySequenceTest, UnchangedProfileSendsNothingYetRestartsTheWatchdogAndSaves)
{
    sequence.Apply();
    log.clear();
    // The save still has to happen with no reports, since an edit of the name or move mode changes
    // the profile without sending anything.
    EXPECT_EQ(sequence.Apply().reports, 0);
    const std::vector<std::string> expected = {"stop watchdog", "show ring", "start watchdog",
                                               "save", "hide ring"};
    EXPECT_EQ(log, expected);
}

TEST_F(ApplySequenceTest, SendsOnlyTheGroupsAnEditChanged)
{
    struct Case {
        const char* name;
        ProfileEdit edit;
        std::vector<std::string> kinds;
    };
    // The cases share one session, so edits pile up. KindsAfterEdit applies once before its own
    // edit, which settles whatever the case before left.
    const Case cases[] = {
        {"move mode", [](ProfileData& p) { p.move_mode = 1 - p.move_mode; }, {}},
        {"profile name", [](ProfileData& p) { p.profile_name.units[0] = u'X'; }, {}},
        {"lift-off distance",
         [](ProfileData& p) { p.lift_off_distance = p.lift_off_distance + 1; },
         {"04"}},
        {"dpi y", [](ProfileData& p) { p.dpi_y[3] = p.dpi_y[3] + 1; }, {"04"}},
        {"polling rate", [](ProfileData& p) { p.polling_rate = (p.polling_rate + 1) % 4; }, {"06"}},
        {"light colour", [](ProfileData& p) { p.light_color.r = p.light_color.r + 1; }, {"05"}},
        {"one macro step",
         [](ProfileData& p) { p.buttons[4].macro_events[1].delay_ms = 90; },
         {"08", "09"}},
        {"macro replaced",
         [](ProfileData& p) {
             // The step changes along with the function, yet no 09 follows: a macro report goes
             // out only for an entry that is still a macro.
             p.buttons[9].function_code = 1;
             p.buttons[9].macro_events[0].delay_ms = 90;
         },
         {"08"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KindsAfterEdit(c.edit), c.kinds);
    }
}

TEST_F(ApplySequenceTest, DoesNothingWhileAwaitingADevice)
{
    awaiting_device = true;
    EXPECT_EQ(sequence.Apply().reports, 0);
    EXPECT_TRUE(log.empty()) << "no report, no timer, no apply_ring, no save";
    // The flag has to survive the skipped apply, or the first one with a device present would send
    // only differences.
    EXPECT_TRUE(session.full_apply());
}

TEST_F(ApplySequenceTest, WithoutApplyRingNothingIsHidden)
{
    // The port then reports that no ring was shown, so the sequence must not call hide and the
    // save stays last.
    has_apply_ring = false;
    sequence.Apply();
    EXPECT_EQ(log.back(), "save");
}

TEST_F(ApplySequenceTest, AnEditMadeDuringAnApplyGoesOutWithTheNext)
{
    // A copy, because the edit below alters the current profile while the apply is running.
    const ProfileData before = session.CurrentProfile();
    const std::int32_t new_rate = (before.polling_rate + 1) % 4;
    during_send = [&] {
        // Lands during the first send, before the polling report goes out. The apply must still
        // send and settle the old rate, or the new one would be marked as applied without having
        // been sent.
        session.Edit([&](ProfileData& p) { p.polling_rate = new_rate; });
        during_send = nullptr;
    };
    sequence.Apply();
    EXPECT_TRUE(SameBytes(session.AppliedProfile(), before)) << "applied is what was sent";
    EXPECT_EQ(session.CurrentProfile().polling_rate, new_rate);

    log.clear();
    EXPECT_EQ(sequence.Apply().reports, 1);
    // Entries 0 and 1 are the watchdog stop and the ring.
    EXPECT_EQ(log[2], "send 06");
    EXPECT_EQ(session.AppliedProfile().polling_rate, new_rate);
}

TEST_F(ApplySequenceTest, ASelectionDuringAFullApplyKeepsTheNextOneFull)
{
    during_send = [&] {
        // The request arrives while the flag is already set, so finishing the apply must not
        // simply clear it. The second apply has no such request and does clear it.
        session.SetFullApply();
        during_send = nullptr;
    };
    sequence.Apply();
    EXPECT_TRUE(session.full_apply());
    sequence.Apply();
    EXPECT_FALSE(session.full_apply());
}

// The mouse stops taking reports at one of them (the cable pulled, the mouse asleep): that report
// and every later one stay pending, the ones before are settled, and the next apply sends
// exactly the pending ones, once.
TEST_F(ApplySequenceTest, AReportTheMouseDidNotTakeEndsTheApplyAndStaysPending)
{
    struct Case {
        const char* name;
        std::size_t refused_send;
        std::vector<std::string> first, next;
    };
    // The edit below makes 04, 05 and 06 pending. Refusing the second logs 04 and 05, because a
    // refused report is logged too, and leaves 05 and 06 for the next apply.
    const Case cases[] = {
        {"first of three", 1, {"04"}, {"04", "05", "06"}},
        {"second of three", 2, {"04", "05"}, {"05", "06"}},
        {"last", 3, {"04", "05", "06"}, {"06"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sequence.Apply();
        // Adding one and wrapping gives a different value on each pass, so all three groups become
        // pending again.
        session.Edit([](ProfileData& p) {
            p.dpi_stage = (p.dpi_stage + 1) % 8;
            p.brightness = (p.brightness + 1) % 3;
            p.polling_rate = (p.polling_rate + 1) % 4;
        });
        // Counted on from the sends so far: the first case follows a full apply of 7, so its
        // refused send is number 8.
        refused_send = sent.size() + c.refused_send;
        EXPECT_EQ(KindsOfNextApply(), c.first);
        EXPECT_EQ(log.back(), "hide ring") << "the busy ring goes when the apply ends early";
        EXPECT_TRUE(session.HasPending());
        refused_send = 0;
        EXPECT_EQ(KindsOfNextApply(), c.next);
        EXPECT_FALSE(session.HasPending());
        EXPECT_TRUE(KindsOfNextApply().empty()) << "nothing is sent twice";
    }
}

// After a full apply the applied copy already equals the profile, so only full_apply can keep
// what the mouse did not take pending.
TEST_F(ApplySequenceTest, AFullApplyTheMouseDidNotWhollyTakeStaysFull)
{
    // The fourth report of a full apply is 06, after 0c, 04 and 05, which gives the 3 delivered
    // below. The outcome's reports field still counts all 7.
    refused_send = 4;
    const ApplyOutcome outcome = sequence.Apply();
    EXPECT_EQ(outcome.reports, 7);
    EXPECT_EQ(outcome.delivered, 3);
    EXPECT_TRUE(session.full_apply());
    ASSERT_EQ(saved.size(), 1u) << "the store is saved all the same";

    refused_send = 0;
    // All seven go again, including the three already taken, because a full apply keeps no record
    // of single reports.
    EXPECT_EQ(sequence.Apply().delivered, 7);
    EXPECT_FALSE(session.full_apply());
    EXPECT_FALSE(session.HasPending());
}

// Over Bluetooth LE the polling rate cannot go: the apply carries on past it, and a change of
// it stays pending until a transport that carries it.
TEST_F(ApplySequenceTest, AReportTheTransportCannotCarryStaysPendingWithoutEndingTheApply)
{
    not_carried_kind = kPollingReport;
    const ApplyOutcome full = sequence.Apply();
    EXPECT_EQ(full.reports, 7);
    EXPECT_EQ(full.delivered, 6);
    EXPECT_EQ(full.not_carried, 1);
    // A report that cannot be carried is counted apart and does not spoil all_delivered, so the
    // full apply ends normally.
    EXPECT_TRUE(full.all_delivered());
    EXPECT_FALSE(session.full_apply());

    session.Edit([](ProfileData& p) {
        p.dpi_stage = (p.dpi_stage + 1) % 8;
        p.polling_rate = (p.polling_rate + 1) % 4;
    });
    // 06 is listed because it is still offered to the port on each apply; only 04 is settled by
    // this one.
    EXPECT_EQ(KindsOfNextApply(), (std::vector<std::string>{"04", "06"}));
    EXPECT_TRUE(session.HasPending());
    not_carried_kind = 0;
    EXPECT_EQ(KindsOfNextApply(), std::vector<std::string>{"06"});
    EXPECT_FALSE(session.HasPending());
}

} // namespace
} // namespace velmorant
