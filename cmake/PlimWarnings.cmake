# Warnings for the project's own targets (not for JUCE's sources).
add_library(plim_warnings INTERFACE)
target_compile_options(plim_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)

# The plug-in target also compiles JUCE's own sources, so its warnings go on the project's
# source files only.
function(plim_add_plugin_sources)
    target_sources(Plim PRIVATE ${ARGN})
    set_source_files_properties(${ARGN} TARGET_DIRECTORY Plim PROPERTIES COMPILE_OPTIONS "-Wall;-Wextra;-Wno-unused-parameter")
endfunction()
