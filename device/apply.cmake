# The driver wrapper, the report sender and the apply thread.
add_library(velmorant_device STATIC
    ${CMAKE_CURRENT_LIST_DIR}/feature_driver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/report_sender.cpp
    ${CMAKE_CURRENT_LIST_DIR}/apply_thread.cpp
)
target_link_libraries(velmorant_device PUBLIC velmorant_core velmorant_platform ${CMAKE_DL_LIBS})
