/*
 * Wraps the functions of one driver library so that callers need not check whether it loaded. Load
 * takes the exports over only when the whole set is found, and available_ then lets the calls
 * through; otherwise each returns 0, which callers here read as failure. Unload reverses this and
 * also runs before each Load and on destruction.
 */
#include "device/feature_driver.h"

namespace velmorant {

namespace {

bool Complete(const FeatureDriverExports& exports)
{
    return exports.Set_VIDPID && exports.Open_DevMonitor && exports.Open_FeatureDevice &&
           exports.SetFeature && exports.GetFeature && exports.Close_FeatureDevice &&
           exports.Close_DevMonitor;
}

} // namespace

// Given functions pass the same test as loaded ones: a single null pointer makes the driver
// unavailable.
CFeatureDriver::CFeatureDriver(const FeatureDriverExports& exports)
    : exports_(exports), available_(Complete(exports))
{}

CFeatureDriver::~CFeatureDriver()
{
    Unload();
}

bool CFeatureDriver::Load(const std::filesystem::path& library)
{
    // The old library goes first, so a failed Load leaves the driver unavailable rather than on
    // its previous library.
    Unload();
    // A full path keeps the loader from searching anywhere else for a library of that name.
    if (!library.is_absolute())
        return false;
    if (!library_.Open(library))
        return false;
    // Collected in a local, so exports_ never holds a partial set.
    FeatureDriverExports found;
    library_.LookUp("Set_VIDPID", found.Set_VIDPID);
    library_.LookUp("Open_DevMonitor", found.Open_DevMonitor);
    library_.LookUp("Open_FeatureDevice", found.Open_FeatureDevice);
    library_.LookUp("SetFeature", found.SetFeature);
    library_.LookUp("GetFeature", found.GetFeature);
    library_.LookUp("Close_FeatureDevice", found.Close_FeatureDevice);
    library_.LookUp("Close_DevMonitor", found.Close_DevMonitor);
    if (!Complete(found)) {
        // The library is already open here although available_ is still false, so it has to be
        // closed again.
        Unload();
        return false;
    }
    exports_ = found;
    available_ = true;
    return true;
}

void CFeatureDriver::Unload()
{
    // The flag and the pointers are cleared before the library closes, as the pointers lead into
    // its code and are invalid afterwards.
    available_ = false;
    exports_ = {};
    library_.Close();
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
