# Script mode: the graphics block a first start of the program writes into
# the demo installation, kept in BLOCK (its files by their paths under the
# program folder), for the whole-program tests: each copies it beside its
# copy of the installation and starts as every start after the first does,
# instead of decoding every picture of the skin and writing the block again
# (seconds of a sanitized build's time per test). The tests of the first
# start take it away again.
#
# It is made again when the skin's files or the program changed; a start that
# fails leaves no block, and the tests then build one each as before.
#
#   cmake -DQUELBO=... -DROOT=<demo-root> -DBLOCK=<folder> -P DemoBlock.cmake
cmake_minimum_required(VERSION 3.25)

set(program_folder c/Quelbo/Morvel4/Program)
if(NOT EXISTS ${ROOT}/${program_folder}/Quelbo_AM.ini OR NOT EXISTS ${QUELBO})
  file(REMOVE_RECURSE ${BLOCK})
  return()
endif()

# What the block is made of: every file of the skin by size and time, and the program.
file(GLOB_RECURSE skin_files LIST_DIRECTORIES false RELATIVE ${ROOT}/${program_folder}
     ${ROOT}/${program_folder}/Skin/*)
list(SORT skin_files)
file(TIMESTAMP ${QUELBO} made_at "%Y%m%d%H%M%S" UTC)
file(SIZE ${QUELBO} made_size)
set(fingerprint "${QUELBO} ${made_size} ${made_at}\n")
foreach(f IN LISTS skin_files)
  # The block's own files, should the installation have been started by hand, make nothing of it.
  if(f MATCHES "/data[0-9]+\\.bin$")
    continue()
  endif()
  file(SIZE ${ROOT}/${program_folder}/${f} size)
  file(TIMESTAMP ${ROOT}/${program_folder}/${f} at "%Y%m%d%H%M%S" UTC)
  string(APPEND fingerprint "${f} ${size} ${at}\n")
endforeach()
if(EXISTS ${BLOCK}/fingerprint.txt)
  file(READ ${BLOCK}/fingerprint.txt was)
  if(was STREQUAL fingerprint)
    return()
  endif()
endif()

file(REMOVE_RECURSE ${BLOCK} ${BLOCK}-work)
file(MAKE_DIRECTORY ${BLOCK}-work/tmp)
file(COPY ${ROOT}/ DESTINATION ${BLOCK}-work/root)
set(work_program ${BLOCK}-work/root/${program_folder})
file(GLOB_RECURSE stale ${work_program}/Skin/*/data*.bin)
if(stale)
  file(REMOVE ${stale})
endif()
# A start headless, ended by the end of its input as soon as it is over.
file(WRITE ${BLOCK}-work/input.txt "wait 100\n")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY QUELBO_BACKEND=headless
          QUELBO_ROOT=${BLOCK}-work/root QUELBO_INPUT=${BLOCK}-work/input.txt TMPDIR=${BLOCK}-work/tmp
          ASAN_OPTIONS=detect_leaks=0 ${QUELBO}
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE out
  TIMEOUT 600)
file(GLOB_RECURSE made RELATIVE ${work_program} ${work_program}/Skin/*/data*.bin)
if(NOT rc EQUAL 0 OR NOT made)
  message(WARNING "The demo installation's graphics block could not be made (${rc}): "
                  "each whole-program test builds its own.\n${out}")
  file(REMOVE_RECURSE ${BLOCK}-work)
  return()
endif()
foreach(f IN LISTS made)
  get_filename_component(dir ${f} DIRECTORY)
  file(COPY ${work_program}/${f} DESTINATION ${BLOCK}/${dir})
endforeach()
file(WRITE ${BLOCK}/fingerprint.txt "${fingerprint}")
file(REMOVE_RECURSE ${BLOCK}-work)
