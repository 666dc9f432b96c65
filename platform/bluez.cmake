# The GATT client on BlueZ over D-Bus (Qt DBus), with the device changes it announces.
find_package(Qt6 REQUIRED COMPONENTS Core DBus)
add_library(velmorant_bluez STATIC ${CMAKE_CURRENT_LIST_DIR}/bluez_gatt_system.cpp)
set_target_properties(velmorant_bluez PROPERTIES AUTOMOC ON)
target_include_directories(velmorant_bluez PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(velmorant_bluez PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
target_link_libraries(velmorant_bluez PUBLIC Qt6::Core PRIVATE Qt6::DBus)
