#pragma once

#include "abi/messages.h"
#include "platform/hook_library.h"

#include <gtest/gtest.h>

namespace velmorant::testing {

// The hook library as the shortcut dialog sees it: it keeps the window it was given, so that a
// test can post key events there as the library's thread does. One at a time per process.
struct FakeHook {
    static inline const VelmorantWindow* window = nullptr;
    static inline int installs = 0;
    static inline int enabled = 0;

    static void InstallInto(HookTable& table)
    {
        window = nullptr;
        installs = enabled = 0;
        table.installhook = [](const VelmorantWindow* target) {
            window = target;
            ++installs;
            return 1;
        };
        table.removehook = [] {
            window = nullptr;
            return 1;
        };
        table.enablehook = [](int on) {
            enabled = on;
            return 1;
        };
    }

    static void Post(std::uintptr_t wparam, std::intptr_t lparam)
    {
        ASSERT_NE(window, nullptr) << "no hook installed";
        window->post_message(window->context, MSG_HOOK_EVENT, wparam, lparam);
    }
};

} // namespace velmorant::testing
