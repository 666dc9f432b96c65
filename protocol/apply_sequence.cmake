# The apply sequence over its ports, and the profile state it shares with the UI thread.
target_sources(velmorant_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/apply_sequence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/profile_session.cpp
)
