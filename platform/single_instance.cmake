# One running copy per user: a lock file and a local socket (Qt Network).
find_package(Qt6 REQUIRED COMPONENTS Core Network)
add_library(velmorant_single_instance STATIC ${CMAKE_CURRENT_LIST_DIR}/single_instance.cpp)
set_target_properties(velmorant_single_instance PROPERTIES AUTOMOC ON)
target_include_directories(velmorant_single_instance PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(velmorant_single_instance PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
target_link_libraries(velmorant_single_instance PUBLIC Qt6::Core Qt6::Network)
