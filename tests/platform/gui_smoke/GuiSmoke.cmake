# The SDL backend under Xvfb: a small demo program, a reader for the X
# screen dump, and the script that drives them.
add_executable(gui_smoke_demo ${CMAKE_CURRENT_LIST_DIR}/SmokeDemo.cpp)
target_link_libraries(gui_smoke_demo PRIVATE plat_gui)
add_executable(xwd_pixel ${CMAKE_CURRENT_LIST_DIR}/XwdPixel.cpp)
add_test(NAME gui_sdl_smoke
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/sdl_smoke.sh $<TARGET_FILE:gui_smoke_demo> $<TARGET_FILE:xwd_pixel>)
set_tests_properties(gui_sdl_smoke PROPERTIES TIMEOUT 120)
add_test(NAME gui_sdl_display_lost
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/display_lost.sh $<TARGET_FILE:gui_smoke_demo> $<TARGET_FILE:quelbo>
                 ${CMAKE_BINARY_DIR}/demo-root)
set_tests_properties(gui_sdl_display_lost PROPERTIES TIMEOUT 180)
