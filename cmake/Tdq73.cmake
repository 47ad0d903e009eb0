# The project's small CMake vocabulary. Every folder uses these helpers and
# declares what it links; there are no directory-wide include paths.

set(TDQ_WARNINGS -Wall -Wextra)

# tdq_library(<name> [LINK <targets>...] [PRIVATE_LINK <targets>...] [EXCLUDE <regex>])
# A static library made of every .cpp/.h below the calling folder. Headers are
# included as "<name>/sub/file.h"-free paths relative to the folder itself,
# e.g. #include "vb/Collection.h" from common/.
function(tdq_library name)
  cmake_parse_arguments(A "" "EXCLUDE" "LINK;PRIVATE_LINK" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${TDQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${A_LINK} PRIVATE ${A_PRIVATE_LINK})
endfunction()

# tdq_test(<name> [LINK <targets>...] [QT] [DISPLAY] [LABELS <labels>...])
# One test program made of every .cpp in the calling folder, registered with
# CTest. GoogleTest unless QT is given (Qt Test with the offscreen platform).
# DISPLAY runs a Qt Test program on an X display of its own instead
# (tests/support/en-pantalla.sh), skipped where no display can be started.
function(tdq_test name)
  cmake_parse_arguments(A "QT;DISPLAY" "" "LINK;LABELS;SOURCES" ${ARGN})
  if(A_SOURCES)
    set(srcs ${A_SOURCES})
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
         ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  add_executable(${name} ${srcs})
  target_compile_options(${name} PRIVATE ${TDQ_WARNINGS})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}
                             ${CMAKE_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    TDQ_DIST_DIR="${TDQ_DIST_DIR}"
    TDQ_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    TDQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(A_DISPLAY)
    target_link_libraries(${name} PRIVATE ${A_LINK} Qt6::Test)
    add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/tests/support/en-pantalla.sh $<TARGET_FILE:${name}>)
  elseif(A_QT)
    target_link_libraries(${name} PRIVATE ${A_LINK} Qt6::Test)
    add_test(NAME ${name} COMMAND ${name})
  else()
    target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gtest_main)
    add_test(NAME ${name} COMMAND ${name})
  endif()
  if(A_DISPLAY)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "LC_ALL=C.UTF-8" SKIP_RETURN_CODE 77 TIMEOUT 600)
  else()
    set_tests_properties(${name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8"
      TIMEOUT 600)
  endif()
  if(A_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${A_LABELS}")
  endif()
  # Tests that read the built databases need them first.
  if(TARGET datakit_all)
    add_dependencies(${name} datakit_all)
  endif()
endfunction()

# ---------------------------------------------------------------------------
# Build speed (docs/performance.md, "The build").
#
# A build without a compiler cache (CI, a first build) compiles the common
# headers once per group of targets (precompiled headers) and several sources
# of a target as one unit (unity build). A build through ccache keeps one
# object per source with the plain flags, which the cache shares between
# build trees, so these are off there unless asked for.
if(CMAKE_CXX_COMPILER_LAUNCHER)
  set(tdq_sin_cache OFF)
else()
  set(tdq_sin_cache ON)
endif()
option(TDQ_PCH "Precompiled headers for the standard, Qt and test-framework headers" ${tdq_sin_cache})
option(TDQ_UNITY "Unity builds: the sources of a target compiled a few at a time as one unit" ${tdq_sin_cache})
set(TDQ_UNITY_BATCH 16 CACHE STRING "Sources per unit of a unity build")
# A target none of whose sources declares a meta-object gets no moc step: no
# scan of its sources at every build and no empty moc unit to compile. Those
# sources become configure dependencies, so that a Q_OBJECT added to one later
# turns its target's moc step back on.
option(TDQ_MOC_WHERE_NEEDED "Run moc only for targets whose sources declare a meta-object" ${tdq_sin_cache})
# A build for a test run only (CI): the libraries and programs keep their line
# tables (a backtrace or a profile still names file and line), the test
# programs and benchmarks carry no debug information, and the tests' own code
# is not optimised (the code under test is the libraries', as shipped; the
# tests' own code compiles a third faster at -O0 than at -O1).
option(TDQ_LEAN_DEBUG_INFO "Line tables only in libraries and programs; none in tests and benchmarks" OFF)

# A target's moc step reads only its own sources, never a file another target
# makes: it need not wait for the libraries the target links, so a test's
# sources compile while the libraries are still being built.
set(CMAKE_AUTOGEN_ORIGIN_DEPENDS OFF)

# The sources that cannot share a unit with the others of their target: each
# has a name of its own file scope (a constant, a helper, a struct in an
# anonymous namespace) that another source of the same target also uses, or
# that a header included by another source declares; or it is compiled into
# two libraries that one program links (main/shell/QtMessageSink.cpp), where
# only an object of its own lets the linker take one copy. They compile on
# their own. A new clash shows as a redefinition error in a Unity/unity_*.cxx unit
# (between overloads, as a helper "defined but not used"); add the source here.
set(TDQ_UNITY_SKIP
  attached/F_CABECERAS.cpp
  attached/F_IMPRESORA.cpp
  attached/clsDocumento.cpp
  attached/clsRecurso.cpp
  backup/F_ELEGIR.cpp
  backup/F_GUARDAR.cpp
  backup/clsGestorCopiaSeguridad.cpp
  filing/F_AVANCE.cpp
  filing/F_AVISOFORMAPAGO.cpp
  filing/F_CAMBIARFP.cpp
  filing/F_CARTAPAGO.cpp
  filing/F_IMPRESORA.cpp
  filing/F_ORDEN.cpp
  filing/F_PORDALIA.cpp
  general/clsConvAnagr.cpp
  general/clsGesParamApp.cpp
  general/clsPDF.cpp
  general/clsPasosActualizacion.cpp
  general/clsZnvCode1D.cpp
  general/frmAviso.cpp
  main/controls/ctrlLista.cpp
  main/forms/F_DECLARACIONQ73.cpp
  main/forms/F_PERCEPTOR.cpp
  main/forms/F_PRESENTADOR.cpp
  main/import/clsGestorImportacion.cpp
  main/import/clsImportador_Importacion.cpp
  main/model/ClsM6RK.cpp
  main/model/ClsM6RK_Fichero.cpp
  main/model/clsDeclaracion.cpp
  main/model/clsModNifPrivada.cpp
  main/model/clsPerceptor.cpp
  main/model/clsRetenedor.cpp
  main/query/clsConsultas.cpp
  main/shell/QtMessageSink.cpp
  printengine/clsListView.cpp
  printengine/engine/ClsProcesadorImpresion.cpp
  printengine/engine/ClsProcesadorImpresion_Anexos.cpp
  printengine/engine/ClsProcesadorImpresion_Modos.cpp
  printengine/engine/clsListaImpresion.cpp
  printengine/ventanas/F_LISTA_PAGINAS.cpp
  printmodule/clsPresentacion_Internet.cpp
  printmodule/clsPresentacion_Salidas.cpp
  printmodule/clsValidacionesQ73_NIF.cpp
  printsupport/clsGestorParametros.cpp
  printsupport/frmCargarParametros.cpp
  printsupport/frmProgreso.cpp
  records/Comun.cpp
  storage/clsSGBD.cpp
  tests/ajustes/test_ajustes_dialogo.cpp
  tests/common/test_formats.cpp
  tests/forms/tst_perceptor.cpp
  tests/forms/tst_presentador.cpp
  tests/forms/tst_provincias.cpp
  tests/general/test_files.cpp
  tests/import/tst_importacion.cpp
  tests/import/tst_provincias.cpp
  tests/printengine/test_b64.cpp
  tests/printengine/test_md5.cpp
  tests/printfile/test_sello.cpp
  tests/printmodule/test_extremo.cpp
  tests/recorrido/tst_declaracion_grande.cpp
  tests/recorrido/tst_lista_perceptores_impresa.cpp
  tests/recorrido/tst_perceptores_erroneos.cpp
  tests/printmodule/test_provincias.cpp
  tests/printmodule/test_reglas.cpp
  tests/rules/test_consistencia_campos_listas.cpp
  tests/rules/test_perceptor.cpp
  tests/rules/test_presentador_retenedor.cpp
  tests/screens/tst_grid.cpp
  tests/updates/test_descarga.cpp
  viewer/F_DatoFormat.cpp
)

# The precompiled headers: what nearly every library, program and test
# includes. They only hold headers from outside the tree, so that editing the
# tree never rebuilds them.
set(TDQ_PCH_HEADERS
  <algorithm> <array> <cmath> <functional> <map> <memory> <optional> <set>
  <string> <utility> <vector>
  <QApplication> <QByteArray> <QCheckBox> <QCloseEvent> <QComboBox>
  <QCoreApplication> <QDate> <QDateTime> <QDialog> <QDir> <QFile> <QFileInfo>
  <QFrame> <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent>
  <QLabel> <QLineEdit> <QMap> <QMenu> <QPainter> <QPointer> <QProcess>
  <QPushButton> <QRadioButton> <QRegularExpression> <QSaveFile> <QSet>
  <QString> <QStringList> <QStyle> <QTemporaryDir> <QTimer> <QTreeWidget>
  <QVBoxLayout> <QVariant> <QWidget>)
# GoogleTest for its tests. <QTest> stays out: its macros read a folder name
# that differs from one test program to the next.
set(TDQ_PCH_HEADERS_GTEST ${TDQ_PCH_HEADERS} <gtest/gtest.h>)

# The linker: gold links the test programs several times faster than the
# default one. TDQ_LINKER names one for -fuse-ld=; empty picks gold when it
# works; "default" keeps the compiler's own. (lld 14 is not picked: with gcc 12
# it left one exception of a unity-built library uncaught, objects_tests.)
set(TDQ_LINKER "" CACHE STRING "Linker for -fuse-ld= (gold, lld, mold); empty picks gold, default keeps the compiler's")
if(NOT TDQ_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  if(TDQ_LINKER)
    set(tdq_linkers ${TDQ_LINKER})
  else()
    set(tdq_linkers gold)
  endif()
  foreach(ld IN LISTS tdq_linkers)
    string(MAKE_C_IDENTIFIER "TDQ_HAS_LD_${ld}" var)
    check_linker_flag(CXX -fuse-ld=${ld} ${var})
    if(${var})
      add_link_options(-fuse-ld=${ld})
      message(STATUS "Linker: ${ld}")
      break()
    endif()
  endforeach()
endif()

# The folders below ${dir} and the targets they define.
function(tdq_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tdq_targets_below(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether target ${t} links one of the tree's libraries or Qt Widgets
# directly, i.e. compiles against the Qt headers the precompiled headers hold
# (a target of Qt Core alone cannot take them).
function(tdq_uses_qt t out)
  get_target_property(libs ${t} LINK_LIBRARIES)
  set(res OFF)
  foreach(l IN LISTS libs)
    if(l STREQUAL "Qt6::Widgets")
      set(res ON)
    elseif(TARGET ${l})
      get_target_property(ldir ${l} SOURCE_DIR)
      get_target_property(imported ${l} IMPORTED)
      if(NOT imported AND ldir MATCHES "^${CMAKE_SOURCE_DIR}/")
        set(res ON)
      endif()
    endif()
  endforeach()
  set(${out} ${res} PARENT_SCOPE)
endfunction()

# tdq_pch_carrier(<name> <headers-list-var> [LINK <targets>...] [OPTIONS <flags>...])
# A target that only builds a precompiled header for the others to reuse.
function(tdq_pch_carrier name headers)
  cmake_parse_arguments(A "" "" "LINK;OPTIONS" ${ARGN})
  set(src ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// Builds the precompiled header of ${name}.\n")
  endif()
  add_library(${name} OBJECT ${src})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${A_LINK})
  target_compile_options(${name} PRIVATE ${A_OPTIONS})
  target_precompile_headers(${name} PRIVATE ${${headers}})
endfunction()

# Whether a source of target ${t} (its own, not generated) needs moc.
function(tdq_needs_moc t out)
  get_target_property(dir ${t} SOURCE_DIR)
  get_target_property(srcs ${t} SOURCES)
  set(mine)
  foreach(src IN LISTS srcs)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
    if(NOT abs MATCHES "\\.(h|hpp|cpp)$" OR NOT abs MATCHES "^${CMAKE_SOURCE_DIR}/"
       OR NOT EXISTS ${abs})
      continue()
    endif()
    file(STRINGS ${abs} hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include +[\"<][^\">]*moc")
    if(hits)
      set(${out} ON PARENT_SCOPE)
      return()
    endif()
    list(APPEND mine ${abs})
  endforeach()
  set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${mine})
  set(${out} OFF PARENT_SCOPE)
endfunction()

# Applies the build-speed settings above to every target of the tree. Called
# once at the end of the top CMakeLists.txt, so that it also reaches targets a
# folder makes with add_executable() of its own.
function(tdq_tune_targets)
  set(lib_opts)
  set(test_opts)
  set(bench_opts)
  if(TDQ_LEAN_DEBUG_INFO)
    set(lib_opts -g1)
    set(test_opts -g0 $<$<NOT:$<CONFIG:Debug>>:-O0>)
    set(bench_opts -g0)
  endif()
  # gcc reuses one precompiled header across targets whose flags agree; clang
  # insists that every macro agrees, so there each target builds its own.
  set(reuse OFF)
  if(TDQ_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set(reuse ON)
    tdq_pch_carrier(tdq_pch TDQ_PCH_HEADERS LINK Qt6::Widgets OPTIONS ${lib_opts})
    if(TDQ_BUILD_TESTS)
      tdq_pch_carrier(tdq_pch_gtest TDQ_PCH_HEADERS_GTEST LINK Qt6::Widgets GTest::gtest OPTIONS ${test_opts})
      tdq_pch_carrier(tdq_pch_test TDQ_PCH_HEADERS LINK Qt6::Widgets OPTIONS ${test_opts})
    endif()
  endif()

  tdq_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(TDQ_MOC_WHERE_NEEDED AND type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$|^EXECUTABLE$")
      get_target_property(automoc ${t} AUTOMOC)
      if(automoc)
        tdq_needs_moc(${t} moc)
        if(NOT moc)
          set_target_properties(${t} PROPERTIES AUTOMOC OFF)
        endif()
      endif()
    endif()
    if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(dir ${t} SOURCE_DIR)
    get_target_property(libs ${t} LINK_LIBRARIES)
    if(dir MATCHES "^${CMAKE_SOURCE_DIR}/fuzz(/|$)")
      continue()
    elseif(dir MATCHES "^${CMAKE_SOURCE_DIR}/tests/")
      target_compile_options(${t} PRIVATE ${test_opts})
      # Qt Test programs and the tests' helper programs share one header.
      if("GTest::gtest" IN_LIST libs)
        set(pch gtest)
      else()
        set(pch test)
      endif()
    elseif(dir MATCHES "^${CMAKE_SOURCE_DIR}/bench(/|$)")
      target_compile_options(${t} PRIVATE ${bench_opts})
      set(pch lib)  # a header built with line tables serves a build without
    else()
      target_compile_options(${t} PRIVATE ${lib_opts})
      set(pch lib)
    endif()
    if(TDQ_PCH AND pch)
      tdq_uses_qt(${t} qt)
      if(qt)
        if(reuse)
          if(pch STREQUAL "lib")
            target_precompile_headers(${t} REUSE_FROM tdq_pch)
          elseif(TARGET tdq_pch_${pch})
            target_precompile_headers(${t} REUSE_FROM tdq_pch_${pch})
          endif()
        elseif(pch STREQUAL "gtest")
          target_precompile_headers(${t} PRIVATE ${TDQ_PCH_HEADERS_GTEST})
        else()
          target_precompile_headers(${t} PRIVATE ${TDQ_PCH_HEADERS})
        endif()
      endif()
    endif()
    if(TDQ_UNITY)
      set_target_properties(${t} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TDQ_UNITY_BATCH})
      # A test fixture in an anonymous namespace is sound in a unit that
      # includes its source; gcc only warns because the source is no longer
      # the unit's main file.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${t} PRIVATE -Wno-subobject-linkage)
      endif()
      get_target_property(srcs ${t} SOURCES)
      foreach(src IN LISTS srcs)
        get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${dir})
        file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
        if(rel IN_LIST TDQ_UNITY_SKIP)
          set_source_files_properties(${abs} TARGET_DIRECTORY ${t}
                                      PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
