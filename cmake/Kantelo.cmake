# A source added to a globbed folder must reach moc on the next incremental
# build too, which the build's own up-to-date check of the moc step misses:
# the target's moc step runs at every build (it only regenerates what changed).
function(kantelo_moc_siempre objetivo)
    add_custom_target(${objetivo}_moc_siempre
        COMMAND ${CMAKE_COMMAND} -E rm -f ${CMAKE_CURRENT_BINARY_DIR}/${objetivo}_autogen/timestamp)
    set_property(TARGET ${objetivo} APPEND PROPERTY AUTOGEN_TARGET_DEPENDS ${objetivo}_moc_siempre)
endfunction()
