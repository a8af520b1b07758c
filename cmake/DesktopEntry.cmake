# Writes the desktop entry of a program folder: the delivered entry with Exec
# naming the folder's corvale and Icon the folder's own icon, both absolute,
# since menus and launchers start the entry from anywhere and give it no
# folder of its own.
#
#   cmake -DSOURCE=<delivered entry> -DFOLDER=<program folder> -DOUTPUT=<file> -P DesktopEntry.cmake
#
# or include()d with those three variables set.

if(NOT IS_ABSOLUTE "${FOLDER}")
  get_filename_component(FOLDER "${FOLDER}" ABSOLUTE)
endif()
if(FOLDER MATCHES "[\n\r]")
  message(FATAL_ERROR "A desktop entry cannot name a folder whose name holds a line break: ${FOLDER}")
endif()

# A string value escapes its backslashes; Exec quotes an argument holding a
# character the launcher would read otherwise, and doubles every "%".
set(exec "${FOLDER}/corvale")
if(exec MATCHES "[] \t\"'\\\\<>~|&;$*?#()`[]")
  string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" exec "${exec}")
  set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(icon "${FOLDER}/icons/corvale-32.png")
string(REPLACE "\\" "\\\\" icon "${icon}")

# The delivered entry says "Exec=corvale" and "Icon=corvale"; those lines
# take the folder's paths.
file(READ "${SOURCE}" text)
foreach(key Exec Icon)
  string(TOLOWER ${key} value)
  string(FIND "${text}" "\n${key}=corvale\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${SOURCE} has no line ${key}=corvale to complete")
  endif()
  string(REPLACE "\n${key}=corvale\n" "\n${key}=${${value}}\n" text "${text}")
endforeach()
file(WRITE "${OUTPUT}" "${text}")
