# Assembles the demo installation in ${CMAKE_BINARY_DIR}/demo-root on every build.
# The assembly script adds what is missing and never overwrites a file a user saved there.
set(QUELBO_DEMO_ROOT ${CMAKE_BINARY_DIR}/demo-root)
set(demo_tool_args)
if(TARGET demo_pictures)
  list(APPEND demo_tool_args -DPICTURES_TOOL=$<TARGET_FILE:demo_pictures>)
endif()
if(TARGET demo_sounds)
  list(APPEND demo_tool_args -DSOUNDS_TOOL=$<TARGET_FILE:demo_sounds>)
endif()
if(TARGET demo_mix)
  list(APPEND demo_tool_args -DMIX_TOOL=$<TARGET_FILE:demo_mix>)
endif()
if(TARGET demo_video)
  list(APPEND demo_tool_args -DVIDEO_TOOL=$<TARGET_FILE:demo_video>)
endif()
add_custom_target(demo_root ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DROOT=${QUELBO_DEMO_ROOT}
          ${demo_tool_args} -P ${CMAKE_SOURCE_DIR}/cmake/AssembleDemoRoot.cmake
  COMMENT "Assembling the demo installation in ${QUELBO_DEMO_ROOT}"
  VERBATIM)
if(TARGET demo_pictures)
  add_dependencies(demo_root demo_pictures)
endif()
if(TARGET demo_sounds)
  add_dependencies(demo_root demo_sounds)
endif()
if(TARGET demo_mix)
  add_dependencies(demo_root demo_mix)
endif()
if(TARGET demo_video)
  add_dependencies(demo_root demo_video)
endif()
