#pragma once

#include <string_view>

namespace velmorant {

// Skin names of the page controls that the device link shows, hides and sets.
inline constexpr std::string_view kWiredIndicator = "ms_1_wired";
inline constexpr std::string_view kWirelessIndicator = "ms_1_wireless";
inline constexpr std::string_view kBleIndicator = "ms_1_BLE";
inline constexpr std::string_view kSleepLabel = "ms_1_sleep_label";
inline constexpr std::string_view kPowerLabel = "ms_1_label_power";
inline constexpr std::string_view kPowerProgress = "ms_1_progress_power";
inline constexpr std::string_view kPowerIcon = "power_icon";
inline constexpr std::string_view kLightTab = "ms_1_check_light";
inline constexpr std::string_view kLightPanel = "ms_1_ver_light";
inline constexpr std::string_view kPollingRateTab = "ms_1_check_prate";
inline constexpr std::string_view kPollingRatePanel = "ms_1_ver_prate";
inline constexpr std::string_view kKeyDebounceTab = "ms_1_check_key_debounce";
inline constexpr std::string_view kKeyDebouncePanel = "ms_1_hor_key_debounce";
inline constexpr std::string_view kLightCombo = "ms_1_combo_light";
// With the stage number 1..8 appended.
inline constexpr std::string_view kDpiStageOptionPrefix = "ms_1_option_dpi_step_";

// Language keys.
inline constexpr std::string_view kChargingText = "charging_text";
// With "%1" for the level.
inline constexpr std::string_view kLevelChargingText = "level_charging_text";
inline constexpr std::string_view kLevelLastKnownText = "level_last_known_text";
// No level reported yet.
inline constexpr std::string_view kNoLevelText = "—";
inline constexpr std::string_view kWarningTitleText = "warning_title_text";
inline constexpr std::string_view kNoDeviceText = "no_device_text";

} // namespace velmorant
