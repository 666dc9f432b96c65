/* A driver library for the loader test. Built twice: complete, and without GetFeature, whose
   functions must then never be called (they abort). */

#include "abi/hiddriver_exports.h"

#include <stdlib.h>

#ifdef FAKE_DRIVER_INCOMPLETE
#define CALLED() abort()
#else
#define CALLED() ((void)0)
#endif

int Set_VIDPID(int vid, int pid)
{
    CALLED();
    return vid == 0x1D57 && pid == 0xFA63 ? 11 : 0;
}

int Open_DevMonitor(const VelmorantWindow* window, uint32_t data_message, uint32_t change_message)
{
    CALLED();
    if (window)
        window->post_message(window->context, change_message, 1, (intptr_t)data_message);
    return 12;
}

int Open_FeatureDevice(void)
{
    CALLED();
    return 13;
}

/* Returns the sum of the bytes, so the test sees that the buffer arrived whole. */
int SetFeature(const uint8_t* buffer, int length)
{
    CALLED();
    int sum = 0;
    for (int i = 0; i < length; ++i)
        sum += buffer[i];
    return sum;
}

#ifndef FAKE_DRIVER_INCOMPLETE
int GetFeature(uint8_t* buffer, int length)
{
    (void)buffer;
    (void)length;
    abort(); /* looked up, never called */
}
#endif

int Close_FeatureDevice(void)
{
    CALLED();
    return 15;
}

int Close_DevMonitor(void)
{
    CALLED();
    return 16;
}
