# `apply` sends through the driver libraries beside the executable, opened as the device link
# opens them.
target_link_libraries(velmorantctl_commands PRIVATE velmorant_device_link velmorant_executable_folder)
