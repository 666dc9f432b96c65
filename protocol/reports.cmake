# The report builders, change detection, the reports of one apply and the long report's chunks.
target_sources(velmorant_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/apply_reports.cpp
    ${CMAKE_CURRENT_LIST_DIR}/button_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/change_detection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/light_power_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/long_report_chunks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/macro_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/polling_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sensor_report.cpp
    ${CMAKE_CURRENT_LIST_DIR}/start_report.cpp
)
