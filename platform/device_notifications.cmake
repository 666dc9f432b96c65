# Device-interface arrival and removal from udev, read on the UI thread (Qt Core).
find_package(Qt6 REQUIRED COMPONENTS Core)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LIBUDEV REQUIRED IMPORTED_TARGET libudev)
add_library(velmorant_device_notifications STATIC ${CMAKE_CURRENT_LIST_DIR}/device_notifications.cpp)
set_target_properties(velmorant_device_notifications PROPERTIES AUTOMOC ON)
target_include_directories(velmorant_device_notifications PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(velmorant_device_notifications PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
target_link_libraries(velmorant_device_notifications PUBLIC Qt6::Core PRIVATE PkgConfig::LIBUDEV)
