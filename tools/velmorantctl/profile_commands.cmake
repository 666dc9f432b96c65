# reports, show and new: profile files in, report bytes or JSON out.
target_sources(velmorantctl_commands PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/json_writer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/profile_argument.cpp
)
