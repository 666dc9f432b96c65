# Termination signals delivered on the UI thread (Qt Core).
find_package(Qt6 REQUIRED COMPONENTS Core)
add_library(velmorant_termination_signals STATIC ${CMAKE_CURRENT_LIST_DIR}/termination_signals.cpp)
set_target_properties(velmorant_termination_signals PROPERTIES AUTOMOC ON)
target_include_directories(velmorant_termination_signals PUBLIC ${CMAKE_SOURCE_DIR})
target_compile_definitions(velmorant_termination_signals PUBLIC QT_NO_CAST_FROM_ASCII QT_NO_KEYWORDS)
target_link_libraries(velmorant_termination_signals PUBLIC Qt6::Core)
