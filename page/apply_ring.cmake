# The busy ring that the main window's skin shows while an apply runs.
add_library(velmorant_apply_ring STATIC ${CMAKE_CURRENT_LIST_DIR}/apply_ring.cpp)
set_target_properties(velmorant_apply_ring PROPERTIES AUTOMOC ON)
target_link_libraries(velmorant_apply_ring PUBLIC velmorant_ui)
