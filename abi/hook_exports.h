#ifndef VELMORANT_DRIVERS_HOOK_EXPORTS_H
#define VELMORANT_DRIVERS_HOOK_EXPORTS_H

/* The seven C exports of the input hook library Hook.so. The program looks each up by exactly
   this name; the results are plain integers, 1 for success. */

#include "abi/window_handle.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Mouse-button reporting on and off while a hook is installed; installhook turns it on. */
typedef int (*installmousehook_Fn)(void);
typedef int (*removemousehook_Fn)(void);
/* on: 0 or 1. Mouse-button events pass only while on; off when the library is loaded. */
typedef int (*enablemousehook_Fn)(int on);
/* From then on MSG_HOOK_EVENT goes to window, from the library's own thread. 0 when no X
   server with XInput 2 can be reached; nothing is posted then. */
typedef int (*installhook_Fn)(const VelmorantWindow* window);
/* Once it has returned, nothing more is posted. */
typedef int (*removehook_Fn)(void);
/* on: 0 or 1. No event at all passes while off; off when the library is loaded. */
typedef int (*enablehook_Fn)(int on);
/* on: 0 or 1. Wheel events pass only while on (and mouse buttons pass); off when loaded. */
typedef int (*mousewheelenable_Fn)(int on);

#ifdef __cplusplus
}
#endif

#endif
