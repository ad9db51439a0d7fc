# Script mode: merges demo/ and the generated pictures, sounds, start song and
# preloader video into ROOT.
# A file is (re)written when it is missing or still holds exactly what an
# earlier assembly put there; a file the user changed or saved is left alone.
cmake_minimum_required(VERSION 3.25)

set(GENERATED ${ROOT}-generated)
file(MAKE_DIRECTORY ${ROOT} ${GENERATED})

# A generator that fails leaves the installation without some pictures or
# sounds; that is reported loudly but does not fail the build of everything else.
function(run_generator what tool)
  execute_process(COMMAND ${tool} ${SOURCE_DIR}/demo ${GENERATED} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(WARNING "demo ${what} tool failed (${rc}): the demo installation in ${ROOT} "
                    "lacks what it could not make; see the lines above.")
  endif()
endfunction()
if(PICTURES_TOOL)
  run_generator(picture ${PICTURES_TOOL})
endif()
if(SOUNDS_TOOL)
  run_generator(sound ${SOUNDS_TOOL})
endif()
if(LIBRARY_TOOL)
  run_generator("sound library" ${LIBRARY_TOOL})
endif()
if(MIX_TOOL)
  run_generator("start song" ${MIX_TOOL})
endif()
if(VIDEO_TOOL)
  run_generator("preloader video" ${VIDEO_TOOL})
endif()
if(PRESETS_TOOL)
  run_generator("noise set" ${PRESETS_TOOL})
endif()

set(manifest_file ${ROOT}/.demo-manifest)
set(old_manifest "")
if(EXISTS ${manifest_file})
  file(STRINGS ${manifest_file} old_manifest)
endif()
set(new_manifest "")

function(install_tree src_root)
  file(GLOB_RECURSE files RELATIVE ${src_root} LIST_DIRECTORIES false ${src_root}/*)
  foreach(rel IN LISTS files)
    # Only the installation tree (drive C); the generators' description files stay out.
    if(NOT rel MATCHES "^c/")
      continue()
    endif()
    file(SHA256 ${src_root}/${rel} src_hash)
    set(dst ${ROOT}/${rel})
    set(write FALSE)
    if(NOT EXISTS ${dst})
      set(write TRUE)
    else()
      file(SHA256 ${dst} dst_hash)
      if(NOT dst_hash STREQUAL src_hash)
        list(FIND old_manifest "${dst_hash} ${rel}" was_ours)
        if(was_ours GREATER -1)
          set(write TRUE)
        endif()
      endif()
    endif()
    if(write)
      get_filename_component(dir ${dst} DIRECTORY)
      file(MAKE_DIRECTORY ${dir})
      file(COPY_FILE ${src_root}/${rel} ${dst})
    endif()
    list(APPEND new_manifest "${src_hash} ${rel}")
  endforeach()
  set(new_manifest "${new_manifest}" PARENT_SCOPE)
endfunction()

install_tree(${SOURCE_DIR}/demo)
install_tree(${GENERATED})

# The folders the program expects beside its own, empty until used.
foreach(dir c/Quelbo/Morvel4/Program c/Quelbo/Morvel4/QSB c/Quelbo/Mix c/Quelbo/MIXWAVES
            c/Quelbo/Background c/Quelbo/VIDEO c/Quelbo/WEBWAVES c/WINDOWS)
  file(MAKE_DIRECTORY ${ROOT}/${dir})
endforeach()

list(JOIN new_manifest "\n" manifest_text)
file(WRITE ${manifest_file} "${manifest_text}\n")
