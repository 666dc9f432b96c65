/*
 * Parses the command line and then takes one of two paths: it runs the mouse in the foreground, or
 * acts as a short-lived client that sends it one command. Options are read from left to right into
 * locals of main, and the word ctl ends the parsing, because everything after it is the command.
 * RunMouse builds the log, the mouse, the socket server and, when a bus address is given, the
 * Bluetooth side, then hands control to the server's loop. RunControl connects, sends a single
 * control frame and turns the reply's first byte into the exit code.
 */
#include "platform/frame_socket.h"
#include "tools/virtual-mouse/control_command.h"
#include "tools/virtual-mouse/fake_bluez.h"
#include "tools/virtual-mouse/mouse_server.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velmorant::virtual_mouse::kControlCommandHelp;

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// Limits how long ctl waits for the reply frame, so a server that accepts the connection but stays
// silent cannot hang the caller.
constexpr int kControlTimeoutMs = 5000;
constexpr std::size_t kLongestCommand = 1024;

constexpr std::string_view kUsage = R"(Usage:
  velmorant-virtual-mouse --socket PATH [--cable] [--receiver] [--bus ADDRESS [--ble]] [--log FILE]
  velmorant-virtual-mouse --socket PATH ctl COMMAND...
  velmorant-virtual-mouse --help

The first form runs the virtual mouse in the foreground until it gets SIGINT or SIGTERM. It
serves the cable (1D57:FA63) and the receiver (1D57:FA60) on the Unix socket PATH (created
with mode 0600, for this user only); --cable and --receiver attach them at start, and the
mouse starts awake. Programs reach it through the driver libraries when the environment
variable VELMORANT_VIRTUAL_MOUSE is set to PATH.
  --bus ADDRESS  also be the mouse over Bluetooth LE: serve a stand-in for BlueZ (org.bluez)
               on the D-Bus bus at ADDRESS, normally a private one; programs reach it when
               DBUS_SYSTEM_BUS_ADDRESS is set to ADDRESS
  --ble        connect over Bluetooth LE at start (with --bus)
  --log FILE   write one line per write received ("cable", "receiver" or "ble", then the bytes
               as lowercase hex), one line "status CODE VALUE" per status word sent by cable or
               receiver and one line "notify BYTES" per Bluetooth LE notification

The second form sends COMMAND to the virtual mouse running on PATH:
)";

constexpr std::string_view kExitCodes = R"(
Exit codes: 0 success; 1 the socket cannot be served or reached, or the mouse refused the
command; 2 wrong usage.
)";

// Set by the signal handler and read by the server's loop. A volatile sig_atomic_t is what the
// language lets a handler store to without tearing.
volatile std::sig_atomic_t stop_requested = 0;

void RequestStop(int)
{
    stop_requested = 1;
}

int UsageError(const std::string& message)
{
    std::cerr << "velmorant-virtual-mouse: " << message
              << "\nTry 'velmorant-virtual-mouse --help'.\n";
    return kExitUsage;
}

int Failure(const std::string& message)
{
    std::cerr << "velmorant-virtual-mouse: " << message << "\n";
    return kExitFailure;
}

// Sends one command and prints the answer. Text from a refused command goes to standard error with
// exit code 1, and text from a completed one goes to standard output with exit code 0.
int RunControl(const std::string& socket_path, const std::vector<std::string_view>& words)
{
    std::string command;
    // Words are joined by single spaces because the server splits at exactly one space. A shell
    // argument that itself contains a space therefore arrives as two words.
    for (const std::string_view word : words)
        command += (command.empty() ? "" : " ") + std::string(word);
    if (command.size() > kLongestCommand)
        return UsageError("the command is longer than " + std::to_string(kLongestCommand) +
                          " bytes");

    std::string error;
    const int fd = velmorant::ConnectToVirtualMouse(socket_path, error);
    if (fd < 0)
        return Failure("cannot reach the virtual mouse on " + socket_path + ": " + error);
    velmorant::FrameReader reader(velmorant::FrameDirection::FromMouse);
    velmorant::Frame reply;
    // The && chain stops at the first failure, so a failed send, a timeout and a reply of another
    // type all end in the same message.
    const bool answered =
        velmorant::SendFrame(
            fd, velmorant::kControlFrame,
            {reinterpret_cast<const std::uint8_t*>(command.data()), command.size()}) &&
        velmorant::ReceiveFrame(fd, reader, reply, kControlTimeoutMs) ==
            velmorant::ReceiveResult::Complete &&
        reply.type == velmorant::kControlReplyFrame;
    close(fd);
    if (!answered)
        return Failure("the virtual mouse on " + socket_path + " did not answer");

    // Byte 0 is the outcome that HandleControl puts in front of the text. The payload 00 6E 6F
    // therefore prints "no" as an error and exits with 1.
    const std::string text(reply.payload.begin() + 1, reply.payload.end());
    if (reply.payload[0] == 0)
        return Failure(text);
    std::cout << text;
    return kExitOk;
}

int RunMouse(const std::string& socket_path, bool cable, bool receiver,
             const std::string& bus_address, bool ble, const std::string& log_path)
{
    // Stays null without a log path. Mode "w" empties an existing log at each start.
    std::FILE* log_file = nullptr;
    if (!log_path.empty()) {
        log_file = std::fopen(log_path.c_str(), "w");
        if (log_file == nullptr)
            return Failure("cannot write the log " + log_path + ": " + std::strerror(errno));
    }
    velmorant::virtual_mouse::WriteLog log(log_file);

    // The stop signals are let through only while the loop waits, so none is missed.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGHUP);
    sigset_t run_mask;
    // Blocking comes before the handlers are installed and before the slow start-up work. A signal
    // that arrives meanwhile stays pending until the loop's ppoll installs run_mask, which holds
    // the mask from before this call.
    sigprocmask(SIG_BLOCK, &stop_signals, &run_mask);
    struct sigaction action {};
    action.sa_handler = RequestStop;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
    // With SIGPIPE ignored, writing to a pipe whose reader has gone returns an error instead of
    // ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    velmorant::virtual_mouse::VirtualMouse mouse(cable, receiver);
    mouse.SetBleAttached(ble);
    std::string error;
    // The server keeps references to mouse and log, so both are declared before it and are
    // destroyed after it.
    auto server = velmorant::virtual_mouse::MouseServer::Listen(socket_path, mouse, log, error);
    if (server == nullptr)
        return Failure(error);
    std::unique_ptr<velmorant::virtual_mouse::FakeBluez> bluez;
    if (!bus_address.empty()) {
        // If this fails, the early return destroys the server, which also removes the socket file
        // it has just created.
        bluez = velmorant::virtual_mouse::FakeBluez::Serve(bus_address, mouse, log, error);
        if (bluez == nullptr)
            return Failure(error);
        // The server gets a plain pointer and does not own the object. It has to be set before
        // Run, which uses it on each pass of its loop.
        server->SetBluez(bluez.get());
    }
    std::cerr << "velmorant-virtual-mouse: listening on " << socket_path << "\n";
    server->Run(run_mask, stop_requested);
    return kExitOk;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string socket_path;
    std::string log_path;
    std::string bus_address;
    bool cable = false;
    bool receiver = false;
    bool ble = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage << kControlCommandHelp << kExitCodes;
            return kExitOk;
        }
        if (argument == "--socket" || argument == "--log" || argument == "--bus") {
            if (i + 1 == arguments.size())
                return UsageError(std::string(argument) + " needs a value");
            // Picks the string that the option fills. The next argument is taken as it stands,
            // even if it begins with dashes, and a repeated option overwrites the earlier value.
            std::string& value = argument == "--socket" ? socket_path
                                 : argument == "--log"  ? log_path
                                                        : bus_address;
            // Advancing i here keeps the loop from reading the value as an option of its own.
            value = arguments[++i];
        } else if (argument == "--cable") {
            cable = true;
        } else if (argument == "--receiver") {
            receiver = true;
        } else if (argument == "--ble") {
            ble = true;
        } else if (argument == "ctl") {
            // The path must already have been parsed, since nothing after ctl is treated as an
            // option: in "ctl --socket X" both words would belong to the command.
            if (socket_path.empty())
                return UsageError("ctl needs --socket PATH before it");
            if (cable || receiver || ble || !log_path.empty() || !bus_address.empty())
                return UsageError("--cable, --receiver, --bus, --ble and --log belong to the "
                                  "running mouse, not to ctl");
            if (i + 1 == arguments.size())
                return UsageError("ctl needs a command");
            return RunControl(socket_path, {arguments.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                            arguments.end()});
        } else {
            return UsageError("unknown argument '" + std::string(argument) + "'");
        }
    }
    // An empty value counts as not given, so --socket "" ends here too.
    if (socket_path.empty())
        return UsageError("--socket PATH is required");
    // Checked after the loop so that --ble may stand before or after --bus.
    if (ble && bus_address.empty())
        return UsageError("--ble needs --bus ADDRESS");
    return RunMouse(socket_path, cable, receiver, bus_address, ble, log_path);
}
