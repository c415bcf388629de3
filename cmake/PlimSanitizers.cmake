# Sanitizer builds for the checks. PLIM_SANITIZE is empty for the normal build,
# "address;undefined" for the suite under AddressSanitizer and UndefinedBehaviorSanitizer, or
# "thread" for ThreadSanitizer. The flags go on every target defined after this file is
# included, so the JUCE sources compiled into the plug-in's shared code are instrumented too.
set(PLIM_SANITIZE "" CACHE STRING "Sanitizers to build with: empty, address;undefined, or thread")

if(PLIM_SANITIZE)
    list(JOIN PLIM_SANITIZE "," plim_sanitizer_list)
    # Any report stops the program, so a check cannot pass with one in its output.
    add_compile_options(-fsanitize=${plim_sanitizer_list} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${plim_sanitizer_list})
    # Unoptimised and instrumented, the DSP tests would take minutes instead of seconds.
    add_compile_options($<$<CONFIG:Debug>:-O1>)
endif()

# A Debug build routes JUCE's assertions through its logger, where the test programs turn each
# one into a failure.
add_compile_definitions($<$<CONFIG:Debug>:JUCE_LOG_ASSERTIONS=1>)
