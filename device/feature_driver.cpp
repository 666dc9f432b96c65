#include "device/feature_driver.h"

#include <dlfcn.h>

namespace velmorant {

namespace {

bool Complete(const FeatureDriverExports& exports)
{
    return exports.Set_VIDPID && exports.Open_DevMonitor && exports.Open_FeatureDevice &&
           exports.SetFeature && exports.GetFeature && exports.Close_FeatureDevice &&
           exports.Close_DevMonitor;
}

template <typename Function>
void LookUp(void* module, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(module, name));
}

} // namespace

CFeatureDriver::CFeatureDriver(const FeatureDriverExports& exports)
    : exports_(exports), available_(Complete(exports))
{
}

CFeatureDriver::~CFeatureDriver()
{
    Unload();
}

bool CFeatureDriver::Load(const std::filesystem::path& library)
{
    Unload();
    // A full path keeps the loader from searching anywhere else for a library of that name.
    if (!library.is_absolute())
        return false;
    module_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module_)
        return false;
    FeatureDriverExports found;
    LookUp(module_, "Set_VIDPID", found.Set_VIDPID);
    LookUp(module_, "Open_DevMonitor", found.Open_DevMonitor);
    LookUp(module_, "Open_FeatureDevice", found.Open_FeatureDevice);
    LookUp(module_, "SetFeature", found.SetFeature);
    LookUp(module_, "GetFeature", found.GetFeature);
    LookUp(module_, "Close_FeatureDevice", found.Close_FeatureDevice);
    LookUp(module_, "Close_DevMonitor", found.Close_DevMonitor);
    if (!Complete(found)) {
        Unload();
        return false;
    }
    exports_ = found;
    available_ = true;
    return true;
}

void CFeatureDriver::Unload()
{
    available_ = false;
    exports_ = {};
    if (module_) {
        dlclose(module_);
        module_ = nullptr;
    }
}

int CFeatureDriver::Set_VIDPID(int vid, int pid)
{
    return available_ ? exports_.Set_VIDPID(vid, pid) : 0;
}

int CFeatureDriver::Open_DevMonitor(const VelmorantWindow* window, std::uint32_t data_message,
                                    std::uint32_t change_message)
{
    return available_ ? exports_.Open_DevMonitor(window, data_message, change_message) : 0;
}

int CFeatureDriver::Open_FeatureDevice()
{
    return available_ ? exports_.Open_FeatureDevice() : 0;
}

int CFeatureDriver::SetFeature(const std::uint8_t* buffer, int length)
{
    return available_ ? exports_.SetFeature(buffer, length) : 0;
}

int CFeatureDriver::Close_FeatureDevice()
{
    return available_ ? exports_.Close_FeatureDevice() : 0;
}

int CFeatureDriver::Close_DevMonitor()
{
    return available_ ? exports_.Close_DevMonitor() : 0;
}

} // namespace velmorant
