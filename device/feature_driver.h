#pragma once

#include "abi/hiddriver_exports.h"
#include "platform/shared_library.h"

#include <filesystem>

namespace velmorant {

// The seven exports of one driver library, looked up by name.
struct FeatureDriverExports {
    Set_VIDPID_Fn Set_VIDPID = nullptr;
    Open_DevMonitor_Fn Open_DevMonitor = nullptr;
    Open_FeatureDevice_Fn Open_FeatureDevice = nullptr;
    SetFeature_Fn SetFeature = nullptr;
    GetFeature_Fn GetFeature = nullptr;
    Close_FeatureDevice_Fn Close_FeatureDevice = nullptr;
    Close_DevMonitor_Fn Close_DevMonitor = nullptr;
};

// One loaded driver library. A library that is missing or lacks an export leaves the driver
// unavailable: every call then does nothing and returns 0.
class CFeatureDriver {
public:
    CFeatureDriver() = default;
    // For tests: a driver over given functions instead of a loaded library.
    explicit CFeatureDriver(const FeatureDriverExports& exports);
    ~CFeatureDriver();
    CFeatureDriver(const CFeatureDriver&) = delete;
    CFeatureDriver& operator=(const CFeatureDriver&) = delete;

    // Loads the library at this full path and looks up all seven exports.
    bool Load(const std::filesystem::path& library);
    void Unload();
    bool available() const { return available_; }

    int Set_VIDPID(int vid, int pid);
    int Open_DevMonitor(const VelmorantWindow* window, std::uint32_t data_message,
                        std::uint32_t change_message);
    int Open_FeatureDevice();
    int SetFeature(const std::uint8_t* buffer, int length);
    int Close_FeatureDevice();
    int Close_DevMonitor();

private:
    FeatureDriverExports exports_;
    SharedLibrary library_;
    bool available_ = false;
};

} // namespace velmorant
