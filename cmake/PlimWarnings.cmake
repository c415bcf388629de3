# Warnings for the project's own targets (not for JUCE's sources).
add_library(plim_warnings INTERFACE)
target_compile_options(plim_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
