# The feature-report driver library, built twice from one source: hiddriver_1.so serves the
# 2.4 GHz receiver and hiddriver_2.so the cable; the program tells each its device.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(HIDAPI_HIDRAW REQUIRED IMPORTED_TARGET hidapi-hidraw)
pkg_check_modules(LIBUDEV REQUIRED IMPORTED_TARGET libudev)

# The virtual mouse's socket protocol and the status report, shared with tools/virtual-mouse.
add_library(velmorant_driver_wire STATIC
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/frame_socket.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/status_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/virtual_mouse_frame.cpp
)
target_include_directories(velmorant_driver_wire PUBLIC ${CMAKE_SOURCE_DIR})
set_target_properties(velmorant_driver_wire PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(hiddriver_objects OBJECT
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/device_backend.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/hiddriver_exports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/hidraw_device.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/message_target.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/udev_monitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/hiddriver/virtual_mouse_client.cpp
)
target_include_directories(hiddriver_objects PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(hiddriver_objects PRIVATE PkgConfig::HIDAPI_HIDRAW PkgConfig::LIBUDEV)
set_target_properties(hiddriver_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

# Only the seven exports are visible, so the two copies in one process never bind to each other.
foreach(index 1 2)
    add_library(hiddriver_${index} MODULE $<TARGET_OBJECTS:hiddriver_objects>)
    set_target_properties(hiddriver_${index} PROPERTIES OUTPUT_NAME hiddriver_${index} PREFIX ""
                          LINK_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/hiddriver/hiddriver.map)
    target_link_options(hiddriver_${index} PRIVATE
        -Wl,--version-script=${CMAKE_CURRENT_LIST_DIR}/hiddriver/hiddriver.map -Wl,--no-undefined)
    target_link_libraries(hiddriver_${index} PRIVATE velmorant_driver_wire PkgConfig::HIDAPI_HIDRAW
                          PkgConfig::LIBUDEV Threads::Threads)
endforeach()
