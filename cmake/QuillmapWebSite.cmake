# The browser build's program and site: build-web/site/ holds index.html, the page shell, the
# web app manifest and icons, the service worker, and quillmap.js/.wasm/.data (the assets and
# the font subset, preloaded into the in-memory file system).
if(NOT EMSCRIPTEN)
  # On desktop: the checks of what the browser build stands on.
  if(TARGET test_web)
    # The floating-point charconv stand-in, compared with the desktop's standard library.
    target_sources(test_web PRIVATE "${PROJECT_SOURCE_DIR}/src/web/float_charconv.cpp")
  endif()
  if(QUILLMAP_TESTS)
    # Every character of the game's texts has a glyph in the font the browser build cuts.
    add_test(NAME web.fontsubset
             COMMAND "${PROJECT_SOURCE_DIR}/tests/web/fontsubset_test.sh" "${PROJECT_SOURCE_DIR}")
    set_tests_properties(web.fontsubset PROPERTIES LABELS web SKIP_RETURN_CODE 77)
    # The desktop entry and the AppStream file pass their validators; the package installs
    # into a folder of its own and the game it holds starts.
    add_test(NAME packaging.validate
             COMMAND "${PROJECT_SOURCE_DIR}/packaging/tests/validate.sh" "${PROJECT_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
    set_tests_properties(packaging.validate PROPERTIES LABELS packaging SKIP_RETURN_CODE 77)
  endif()
  return()
endif()

find_program(QUILLMAP_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(QUILLMAP_PYTHON python3)
set(QUILLMAP_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set(QUILLMAP_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(QUILLMAP_NOTO_DIR "/usr/share/fonts/opentype/noto" CACHE PATH "Where Noto Sans CJK is")

# The font subset: the Japanese face of Noto Sans CJK cut to the characters the game shows. It
# goes where the desktop game looks for Noto on Linux, so the game's font code is the same.
set(quillmap_fonts "")
foreach(weight Regular Bold)
  set(out "${QUILLMAP_FONT_DIR}/NotoSansCJKjp-${weight}.otf")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${QUILLMAP_PYTHON}" "${PROJECT_SOURCE_DIR}/tools/fontsubset/fontsubset.py"
            --font "${QUILLMAP_NOTO_DIR}/NotoSansCJK-${weight}.ttc" --index 0 --out "${out}"
            --table "${PROJECT_SOURCE_DIR}/assets/Localization.csv"
            --extra "${PROJECT_SOURCE_DIR}/tools/fontsubset/extra_characters.txt"
    DEPENDS "${PROJECT_SOURCE_DIR}/tools/fontsubset/fontsubset.py"
            "${PROJECT_SOURCE_DIR}/tools/fontsubset/extra_characters.txt"
            "${PROJECT_SOURCE_DIR}/assets/Localization.csv"
    COMMENT "Font subset ${weight}")
  list(APPEND quillmap_fonts "${out}")
endforeach()
add_custom_target(quillmap_fonts DEPENDS ${quillmap_fonts})

file(GLOB_RECURSE quillmap_asset_files CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/assets/*")

add_executable(quillmap_web
  src/web/web_main.cpp src/web/web_platform.cpp src/web/float_charconv.cpp
  src/web/rename_no_replace.cpp)
add_dependencies(quillmap_web quillmap_fonts)
target_compile_options(quillmap_web PRIVATE ${QUILLMAP_WARNINGS})
target_link_libraries(quillmap_web PRIVATE quillmap_app quillmap_sdl PkgConfig::SDL2 CLI11::CLI11)
set(noto_target "/usr/share/fonts/opentype/noto")
# SDL's audio needs two of the runtime's library functions; their names start with '$', which
# no build tool passes through unharmed, so they go through a file.
file(WRITE "${CMAKE_BINARY_DIR}/web_library_funcs.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(quillmap_web PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
  -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/web_library_funcs.json"
  "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','addRunDependency','removeRunDependency','ccall','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  -lidbfs.js
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${QUILLMAP_FONT_DIR}/NotoSansCJKjp-Regular.otf@${noto_target}/NotoSansCJKjp-Regular.otf"
  "SHELL:--preload-file ${QUILLMAP_FONT_DIR}/NotoSansCJKjp-Bold.otf@${noto_target}/NotoSansCJKjp-Bold.otf")
set_target_properties(quillmap_web PROPERTIES
  OUTPUT_NAME quillmap SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${QUILLMAP_SITE_DIR}"
  LINK_DEPENDS "${PROJECT_SOURCE_DIR}/web/pre.js;${quillmap_fonts};${quillmap_asset_files}")

# The page, the manifest, the icons and the service worker, whose cache is named after the
# build's files so that a new build replaces the old one in the players' browsers.
add_custom_target(quillmap_site ALL
  COMMAND "${CMAKE_COMMAND}" -DSOURCE="${PROJECT_SOURCE_DIR}/web" -DSITE="${QUILLMAP_SITE_DIR}"
          -P "${PROJECT_SOURCE_DIR}/cmake/QuillmapWebAssemble.cmake"
  DEPENDS quillmap_web
  COMMENT "Laying out the site in ${QUILLMAP_SITE_DIR}")
