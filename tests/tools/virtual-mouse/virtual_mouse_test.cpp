/*
 * Drives the virtual mouse directly, without sockets, through wire writes and textual control
 * commands. What the mouse would send back collects in a queue that TakeEmissions hands over and
 * empties, so a test takes the emissions after a step to see that step's effect alone. Being
 * attached is a property of each transport, while being awake belongs to the mouse and matters for
 * the receiver but not for the cable. The last two tests cover the text of the write log and its
 * size limit.
 */
#include "tools/virtual-mouse/control_command.h"
#include "tools/virtual-mouse/virtual_mouse.h"
#include "tools/virtual-mouse/write_log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>
#include <vector>

namespace velmorant::virtual_mouse {

// Lets EXPECT_EQ compare whole vectors of emissions. It stands in the namespace of Emission,
// outside the unnamed one, so that argument-dependent lookup finds it from inside the standard
// library.
bool operator==(const Emission& a, const Emission& b)
{
    return a.wire == b.wire && a.status.code == b.status.code && a.status.value == b.status.value;
}

// Used by GoogleTest to print the emissions when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Emission& emission)
{
    return out << (emission.wire == Wire::Cable ? "cable " : "receiver ")
               << StatusLogLine(emission.status);
}

namespace {

using Bytes = std::vector<std::uint8_t>;

const Bytes kPollingReport = {0x06, 0x09, 0x01, 0x01, 0xFE, 0x00, 0x00, 0x00, 0x00};
// Differs from the sound report in byte 4 alone, where the complement of 0x01 should be 0xFE.
const Bytes kBadPollingReport = {0x06, 0x09, 0x01, 0x01, 0xFD, 0x00, 0x00, 0x00, 0x00};

using Emissions = std::vector<Emission>;

TEST(VirtualMouse, AcknowledgesOnlySoundWritesThroughTheReceiver)
{
    VirtualMouse mouse(true, true);

    EXPECT_TRUE(mouse.Write(Wire::Receiver, kPollingReport).taken);
    // Status 0x5013 is the acknowledgement. The same write by cable, below, is taken without one.
    EXPECT_EQ(mouse.TakeEmissions(), (Emissions{{Wire::Receiver, {0x5013, 0}}}));

    EXPECT_TRUE(mouse.Write(Wire::Cable, kPollingReport).taken);
    EXPECT_TRUE(mouse.TakeEmissions().empty());

    const WriteOutcome refused = mouse.Write(Wire::Receiver, kBadPollingReport);
    // Taken means that the transport accepted the bytes; whether the mouse accepted the report
    // shows in the refusal text. So a refused report is taken here and still adds nothing to
    // taken_count().
    EXPECT_TRUE(refused.taken);
    EXPECT_FALSE(refused.refusal.empty());
    EXPECT_TRUE(mouse.TakeEmissions().empty());
    EXPECT_EQ(mouse.taken_count(), 2);
    EXPECT_EQ(mouse.refused_count(), 1);
    EXPECT_EQ(mouse.last_refusal(), refused.refusal);
}

TEST(VirtualMouse, ASleepingMouseIsReachedOnlyByCable)
{
    VirtualMouse mouse(true, true);
    mouse.SetAwake(false);

    // The receiver still takes the bytes, but nothing reaches the mouse and nothing answers.
    EXPECT_TRUE(mouse.Write(Wire::Receiver, kPollingReport).taken);
    EXPECT_EQ(mouse.state().polling_code, 0);
    mouse.SendBattery();
    mouse.PressDpiButton(3);
    // A battery status holds the level in its high byte and the charge in its low byte: 0x6400 is
    // level 100, discharging. Both answers go out by cable alone, as the receiver can't reach a
    // sleeping mouse.
    EXPECT_EQ(mouse.TakeEmissions(),
              (Emissions{{Wire::Cable, {0x4013, 0x6400}}, {Wire::Cable, {0x1013, 3}}}));

    EXPECT_TRUE(mouse.Write(Wire::Cable, kPollingReport).taken);
    EXPECT_EQ(mouse.state().polling_code, 1);

    // With the cable gone, the battery status sent on waking can leave only through the receiver.
    mouse.SetAttached(Wire::Cable, false);
    mouse.SetAwake(true);
    EXPECT_EQ(mouse.TakeEmissions(), (Emissions{{Wire::Receiver, {0x4013, 0x6400}}}));
    mouse.SetAwake(true);
    EXPECT_TRUE(mouse.TakeEmissions().empty()) << "only waking up sends the battery";
}

TEST(VirtualMouse, DetachedTransportTakesNothing)
{
    VirtualMouse mouse(false, false);
    // With the transport detached the bytes aren't even accepted, unlike a bad report on an
    // attached one.
    EXPECT_FALSE(mouse.Write(Wire::Cable, kPollingReport).taken);
    EXPECT_FALSE(mouse.Write(Wire::Receiver, kPollingReport).taken);
    mouse.SendBattery();
    EXPECT_TRUE(mouse.TakeEmissions().empty());
    EXPECT_EQ(mouse.taken_count(), 0);
}

TEST(VirtualMouse, ControlCommandsChangeTheMouseAndReportIt)
{
    struct Case {
        std::vector<std::string_view> words;
        Emissions emissions;
    };
    // The rows run in order on one mouse and build on each other. Level 80 is 0x50 and charging is
    // 3, which gives 0x5003; light effect 5 is sent in the upper half of its byte as 0x50. After
    // the cable is attached a button press goes out on both wires, cable first, and waking reports
    // the level 0 set earlier, by cable alone since the receiver has been detached.
    const Case cases[] = {
        {{"press-dpi", "8"}, {{Wire::Receiver, {0x1013, 8}}}},
        {{"light", "5"}, {{Wire::Receiver, {0x7013, 0x50}}}},
        {{"polling", "2"}, {{Wire::Receiver, {0x2013, 2}}}},
        {{"battery", "80", "charging"}, {{Wire::Receiver, {0x4013, 0x5003}}}},
        {{"battery", "200", "full"}, {{Wire::Receiver, {0x4013, 0xC802}}}},
        {{"battery", "0", "discharging"}, {{Wire::Receiver, {0x4013, 0x0000}}}},
        {{"attach", "cable"}, {}},
        {{"press-dpi", "1"}, {{Wire::Cable, {0x1013, 1}}, {Wire::Receiver, {0x1013, 1}}}},
        {{"detach", "receiver"}, {}},
        {{"sleep"}, {}},
        {{"wake"}, {{Wire::Cable, {0x4013, 0x0000}}}},
        {{"state"}, {}},
    };
    VirtualMouse mouse(false, true);
    for (const Case& c : cases) {
        const ControlReply reply = RunControlCommand(c.words, mouse);
        EXPECT_TRUE(reply.done) << c.words[0] << ": " << reply.text;
        // Taking the emissions here also empties the queue for the next row.
        EXPECT_EQ(mouse.TakeEmissions(), c.emissions) << c.words[0];
    }
    EXPECT_TRUE(mouse.attached(Wire::Cable));
    EXPECT_FALSE(mouse.attached(Wire::Receiver));
    // Left by the last DPI press, which replaced the stage 8 of the first row.
    EXPECT_EQ(mouse.state().current_stage, 1);
    EXPECT_EQ(mouse.state().polling_code, 2);
    EXPECT_EQ(LightEffect(mouse.state()), 5);
    EXPECT_EQ(mouse.battery_level(), 0);
}

TEST(VirtualMouse, ForgetLosesTheSettingsAsWellAsTheLink)
{
    struct Case {
        std::vector<std::string_view> words;
        bool forgets;
    };
    const Case cases[] = {
        {{"sleep"}, false},
        {{"sleep", "--forget"}, true},
        {{"detach", "receiver"}, false},
        {{"detach", "receiver", "--forget"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.size() > 1 ? c.words[1] : c.words[0]);
        // Each row needs a new mouse, because the one before may have gone to sleep, lost its link
        // or forgotten its settings.
        VirtualMouse mouse(true, true);
        ASSERT_TRUE(mouse.Write(Wire::Cable, kPollingReport).taken);
        EXPECT_TRUE(RunControlCommand(c.words, mouse).done);
        // The write above set the code to 1, so 0 shows that the settings went back to their
        // starting value.
        EXPECT_EQ(mouse.state().polling_code, c.forgets ? 0 : 1);
        EXPECT_EQ(mouse.awake(), c.words[0] != "sleep");
        EXPECT_EQ(mouse.attached(Wire::Receiver), c.words[0] != "detach");
    }
}

TEST(VirtualMouse, WrongControlCommandsChangeNothing)
{
    // Mostly values just past a limit, such as DPI stages 0 and 9 around the valid 1 to 8, or a
    // level that doesn't fit a byte. The option --forget is turned down after wake and attach, and
    // after a detach that names no transport.
    const std::vector<std::vector<std::string_view>> wrong = {
        {},
        {"fly"},
        {"attach"},
        {"attach", "bluetooth"},
        {"detach", "cable", "now"},
        {"sleep", "5"},
        {"sleep", "--forget", "now"},
        {"wake", "--forget"},
        {"attach", "cable", "--forget"},
        {"detach", "--forget"},
        {"press-dpi", "0"},
        {"press-dpi", "9"},
        {"press-dpi", "3x"},
        {"press-dpi", "-1"},
        {"light", "16"},
        {"polling", "0"},
        {"battery", "256", "full"},
        {"battery", "80"},
        {"battery", "80", "empty"},
    };
    VirtualMouse mouse(true, true);
    // The state text serves as a snapshot: if it is the same after all the wrong commands, none of
    // the values it prints has changed.
    const std::string before = RunControlCommand({"state"}, mouse).text;
    for (const auto& words : wrong) {
        const ControlReply reply = RunControlCommand(words, mouse);
        EXPECT_FALSE(reply.done) << (words.empty() ? "(nothing)" : words[0]);
        EXPECT_FALSE(reply.text.empty());
    }
    EXPECT_TRUE(mouse.TakeEmissions().empty());
    EXPECT_EQ(RunControlCommand({"state"}, mouse).text, before);
}

TEST(VirtualMouse, StateIsOneJsonObject)
{
    VirtualMouse mouse(true, false);
    mouse.Write(Wire::Cable, kPollingReport);
    const std::string json = RunControlCommand({"state"}, mouse).text;
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.substr(json.size() - 2), "}\n");
    EXPECT_NE(json.find("\"cable\": {\"attached\": true}"), std::string::npos);
    EXPECT_NE(json.find("\"receiver\": {\"attached\": false}"), std::string::npos);
    EXPECT_NE(json.find("\"polling_code\": 1,"), std::string::npos);
    EXPECT_NE(json.find("\"battery\": {\"level\": 100, \"charge\": \"discharging\"}"),
              std::string::npos);
}

TEST(WriteLog, LinesAreExact)
{
    EXPECT_EQ(WriteLogLine(Wire::Cable, kPollingReport), "cable 06 09 01 01 fe 00 00 00 00");
    EXPECT_EQ(WriteLogLine(Wire::Receiver, Bytes{0xAB}), "receiver ab");
    // Status code and value are printed as four hex digits with leading zeros, so 0 becomes 0000.
    EXPECT_EQ(StatusLogLine({0x4013, 0x6400}), "status 4013 6400");
    EXPECT_EQ(StatusLogLine({0x5013, 0}), "status 5013 0000");
}

TEST(WriteLog, StopsWithOneLineAtItsCap)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        WriteLog log(file, 20);
        // A second stream on a duplicated descriptor, so it can be closed without closing the one
        // the log writes to. It is read while the log still exists, so the lines must have reached
        // the file by then and not wait in a buffer.
        std::FILE* kept = fdopen(dup(fileno(file)), "r");
        log.Add("cable 01 02"); // 12 bytes with the line end
        log.Add("cable 03"); // 9 more would pass 20
        // Would be dropped without a word, as the notice is written once. The notice itself isn't
        // held to the cap of 20 bytes.
        log.Add("cable 04");
        // Duplicated descriptors share one file position, which the writes have left at the end.
        std::rewind(kept);
        char text[128] = {};
        // Reads at most 127 bytes, so the terminator placed at the returned count stays inside the
        // array.
        text[std::fread(text, 1, sizeof text - 1, kept)] = 0;
        EXPECT_STREQ(text, "cable 01 02\nlog full: later writes are not logged\n");
        std::fclose(kept);
    }
}

} // namespace
} // namespace velmorant::virtual_mouse
