#pragma once

// A test program that links velmorant_xvfb_test_support runs its Qt application on an Xvfb of
// its own, made before the application, so that Qt, the input hook and xdotool all talk to it.

#include <QWidget>

#include <chrono>
#include <string>

namespace velmorant::testing {

// Runs xdotool's commands while the UI thread goes on handling its events, so that the windows
// see the input as it happens; true once xdotool has sent them all.
bool XdotoolWhileRunning(const std::string& commands);

// Screen coordinates of a widget's centre, as xdotool takes them.
std::string CentreOf(const QWidget& widget);

// Gives the server the XKB layout ("us", "fr"), as a user switching layouts does.
bool SetKeyboardLayout(const char* layout);

} // namespace velmorant::testing
