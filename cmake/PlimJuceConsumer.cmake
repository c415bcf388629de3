# Programs that reuse the plug-in's compiled JUCE and engine (tests, benchmarks) link the
# shared-code target and take its module include paths and definitions, as JUCE's own format
# wrappers do, so that JUCE is compiled once per configuration.
function(plim_link_plugin_code target)
    target_link_libraries(${target} PRIVATE Plim)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Plim,INCLUDE_DIRECTORIES>)
    set(definitions $<TARGET_GENEX_EVAL:Plim,$<TARGET_PROPERTY:Plim,COMPILE_DEFINITIONS>>)
    target_compile_definitions(${target} PRIVATE $<FILTER:${definitions},EXCLUDE,JUCE_SHARED_CODE>)
endfunction()
