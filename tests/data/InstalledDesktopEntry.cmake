# Installs the build into a fresh folder whose name needs quoting and checks
# the installed desktop entry: Exec starts that folder's corvale, Icon is
# its delivered icon, and desktop-file-validate has nothing to say.
#
#   cmake -DBUILD=<build folder> -P InstalledDesktopEntry.cmake

set(work "${BUILD}/desktop entry test")
set(prefix "${work}/Corvale Home")
file(REMOVE_RECURSE "${work}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${prefix}"
                RESULT_VARIABLE failed OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

set(entry "${prefix}/corvale.desktop")
file(STRINGS "${entry}" exec REGEX "^Exec=")
file(STRINGS "${entry}" icon REGEX "^Icon=")
if(NOT exec STREQUAL "Exec=\"${prefix}/corvale\"")
  message(FATAL_ERROR "Exec does not start the installed program: ${exec}")
endif()
if(NOT icon STREQUAL "Icon=${prefix}/icons/corvale-32.png" OR NOT EXISTS "${prefix}/icons/corvale-32.png")
  message(FATAL_ERROR "Icon is not the installed icon: ${icon}")
endif()
if(NOT EXISTS "${prefix}/corvale")
  message(FATAL_ERROR "The installed folder has no corvale program")
endif()

find_program(validate desktop-file-validate)
if(NOT validate)
  message(FATAL_ERROR "desktop-file-validate is needed (scripts/deps.sh installs desktop-file-utils)")
endif()
execute_process(COMMAND ${validate} "${entry}" RESULT_VARIABLE invalid OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(invalid OR NOT said STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
file(REMOVE_RECURSE "${work}")
