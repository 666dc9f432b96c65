# The status command runs the device link against the driver libraries beside the executable.
target_link_libraries(velmorantctl_commands PRIVATE velmorant_device_link velmorant_executable_folder)
