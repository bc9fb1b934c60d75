# Every header of src/ compiles by itself: one generated source per header, compiled with
# the usage requirements of the header's own library (src/a/b/x.h: qv_a_b if there is
# one, else qv_a), so a header that leans on an include or a definition its user happens
# to have fails here. Not part of the default build: scripts/test builds qv_header_check.
file(GLOB_RECURSE _qv_headers CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/*.h)
set(_qv_header_libs)
foreach(h IN LISTS _qv_headers)
  get_filename_component(_dir ${h} DIRECTORY)
  set(_lib)
  while(_dir)
    string(REPLACE "/" "_" _name ${_dir})
    if(TARGET qv_${_name})
      set(_lib qv_${_name})
      break()
    endif()
    get_filename_component(_dir ${_dir} DIRECTORY)
  endwhile()
  if(NOT _lib)
    continue()  # a front end not built in this configuration
  endif()
  set(_src ${CMAKE_BINARY_DIR}/header_check/${h}.cpp)
  file(CONFIGURE OUTPUT ${_src} CONTENT "#include \"${h}\"\n")
  if(NOT TARGET ${_lib}_header_check)
    add_library(${_lib}_header_check OBJECT EXCLUDE_FROM_ALL)
    target_link_libraries(${_lib}_header_check PRIVATE ${_lib})
    # Only whether it compiles matters, not the code.
    target_compile_options(${_lib}_header_check PRIVATE -O0 -g0)
    list(APPEND _qv_header_libs ${_lib}_header_check)
  endif()
  target_sources(${_lib}_header_check PRIVATE ${_src})
endforeach()
add_custom_target(qv_header_check)
add_dependencies(qv_header_check ${_qv_header_libs})
