#ifndef VELMORANT_DRIVERS_HIDDRIVER_EXPORTS_H
#define VELMORANT_DRIVERS_HIDDRIVER_EXPORTS_H

/* The seven C exports of a feature-report driver library (hiddriver_1.so for the 2.4 GHz
   receiver, hiddriver_2.so for the cable). The program looks each up by exactly this name. */

#include "abi/window_handle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int (*Set_VIDPID_Fn)(int vid, int pid);
/* From then on the library posts change_message (wParam 1 arrived, 0 removed) and data_message
   (wParam the 16-bit status code, low 16 bits of lParam the value) to window, from any thread. */
typedef int (*Open_DevMonitor_Fn)(const VelmorantWindow* window, uint32_t data_message,
                                  uint32_t change_message);
typedef int (*Open_FeatureDevice_Fn)(void);
typedef int (*SetFeature_Fn)(const uint8_t* buffer, int length);
typedef int (*GetFeature_Fn)(uint8_t* buffer, int length);
typedef int (*Close_FeatureDevice_Fn)(void);
typedef int (*Close_DevMonitor_Fn)(void);

#ifdef __cplusplus
}
#endif

#endif
