# Connection state, status routing and status handling over a view of the page.
find_package(PkgConfig REQUIRED)
pkg_check_modules(HIDAPI_HIDRAW REQUIRED IMPORTED_TARGET hidapi-hidraw)

add_library(velmorant_device_link STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ble_device_ids.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ble_presence_hid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_handler.cpp
    ${CMAKE_CURRENT_LIST_DIR}/status_router.cpp
)
target_link_libraries(velmorant_device_link
    PUBLIC velmorant_device velmorant_platform velmorant_core
    PRIVATE PkgConfig::HIDAPI_HIDRAW)

# The Bluetooth LE link over the system's GATT client seam.
target_sources(velmorant_device_link PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gatt_ble_link.cpp)
