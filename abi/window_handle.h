#ifndef VELMORANT_PLATFORM_WINDOW_HANDLE_H
#define VELMORANT_PLATFORM_WINDOW_HANDLE_H

/* The window a driver or hook library posts its messages to. It crosses a C boundary, so it is
   a plain struct: post_message must be safe to call from any thread. */

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VelmorantWindow {
    void (*post_message)(void* context, uint32_t message, uintptr_t wparam, intptr_t lparam);
    void* context;
} VelmorantWindow;

#ifdef __cplusplus
}
#endif

#endif
