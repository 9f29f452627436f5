# simhost_embed(target DIR1 [DIR2 ...]): embeds the resource files found under each folder into
# `target`. A file is named by its path below its folder, so `forms/printer_setup/mainfrm.dfm`
# becomes "mainfrm.dfm" and `forms/printer_setup/pictures/wizard_side.bmp` becomes
# "pictures/wizard_side.bmp"; the
# program finds them with vcl::FindEmbeddedFile (case-insensitive). Only resource kinds are
# taken (forms and pictures), never notes or scripts lying beside them. The generated source
# goes straight into the target's sources (not a library), so its registration always links;
# it is regenerated whenever one of the files changes, and a file added or removed is seen on
# the next build (the glob is re-checked). One call per target.
set(SIMHOST_EMBED_EXTENSIONS dfm bmp ico cur gif jpg jpeg png)

if(NOT TARGET simhost_embed_tool)
  add_executable(simhost_embed_tool ${CMAKE_CURRENT_LIST_DIR}/../tools/embed/embed.cpp)
endif()

#
# After the folders, FILES NAME=PATH ... embeds single files under a name of their own, also
# files the build makes (the program's help file: "program/Tunvia.chm=<build>/Tunvia.chm"); the
# caller makes the target depend on whatever builds them.
function(simhost_embed target)
  cmake_parse_arguments(E "" "" "FILES" ${ARGN})
  if(NOT E_UNPARSED_ARGUMENTS AND NOT E_FILES)
    message(FATAL_ERROR "simhost_embed(${target}): name at least one folder")
  endif()
  set(_args)
  set(_deps)
  set(_seen)
  foreach(_pair ${E_FILES})
    string(FIND "${_pair}" "=" _eq)
    if(_eq LESS 1)
      message(FATAL_ERROR "simhost_embed(${target}): FILES takes NAME=PATH, not ${_pair}")
    endif()
    string(SUBSTRING "${_pair}" 0 ${_eq} _name)
    math(EXPR _from "${_eq} + 1")
    string(SUBSTRING "${_pair}" ${_from} -1 _path)
    string(TOLOWER "${_name}" _key)
    list(APPEND _seen "${_key}")
    list(APPEND _args "${_name}=${_path}")
    list(APPEND _deps "${_path}")
  endforeach()
  foreach(_dir ${E_UNPARSED_ARGUMENTS})
    get_filename_component(_dir "${_dir}" ABSOLUTE)
    if(NOT IS_DIRECTORY "${_dir}")
      message(FATAL_ERROR "simhost_embed(${target}): no folder ${_dir}")
    endif()
    set(_globs)
    foreach(_ext ${SIMHOST_EMBED_EXTENSIONS})
      list(APPEND _globs "${_dir}/*.${_ext}")
      string(TOUPPER "${_ext}" _uext)
      list(APPEND _globs "${_dir}/*.${_uext}")
    endforeach()
    file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE "${_dir}" ${_globs})
    list(REMOVE_DUPLICATES _files)
    list(SORT _files)
    foreach(_rel ${_files})
      string(TOLOWER "${_rel}" _key)
      if(_key IN_LIST _seen)
        message(FATAL_ERROR "simhost_embed(${target}): two files are named ${_rel}")
      endif()
      list(APPEND _seen "${_key}")
      list(APPEND _args "${_rel}=${_dir}/${_rel}")
      list(APPEND _deps "${_dir}/${_rel}")
    endforeach()
  endforeach()
  set(_out "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded.cpp")
  add_custom_command(
    OUTPUT "${_out}"
    COMMAND simhost_embed_tool "${_out}" ${_args}
    DEPENDS simhost_embed_tool ${_deps}
    COMMENT "Embedding resources into ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE "${_out}")
endfunction()
