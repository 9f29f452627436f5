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

function(simhost_embed target)
  if(ARGC LESS 2)
    message(FATAL_ERROR "simhost_embed(${target}): name at least one folder")
  endif()
  set(_args)
  set(_deps)
  set(_seen)
  foreach(_dir ${ARGN})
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
