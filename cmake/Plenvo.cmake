# One static library per subsystem: every .cpp below the folder belongs to it,
# so a new unit needs no edit here. FLAT takes the folder's own files only,
# for a folder whose subfolders are targets of their own.
function(plenvo_subsystem target)
  cmake_parse_arguments(ARG "FLAT" "" "DEPENDS" ${ARGN})
  if(ARG_FLAT)
    set(glob GLOB)
  else()
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} all CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(sources ${all})
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(sources)
    add_library(${target} STATIC)
    target_sources(${target} PRIVATE ${all})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPENDS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# One test executable per folder of tests/ (with its subfolders), sharing
# the harness main that runs every test under the offscreen platform in
# throw-away home folders. GUI_ONLY takes the harness without widgets, for
# the layers below them.
function(plenvo_test_folder name)
  cmake_parse_arguments(ARG "GUI_ONLY" "" "DEPENDS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/(probe|lang|fuzz)/")
  if(NOT sources)
    return()
  endif()
  set(target test_${name})
  add_executable(${target} ${sources})
  if(ARG_GUI_ONLY)
    target_link_libraries(${target} PRIVATE plenvo_testharness_gui ${ARG_DEPENDS})
  else()
    target_link_libraries(${target} PRIVATE plenvo_testharness ${ARG_DEPENDS})
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()
