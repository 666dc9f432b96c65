# `apply` sends through the driver libraries beside the executable.
target_link_libraries(velmorantctl_commands PRIVATE velmorant_device velmorant_executable_folder)
