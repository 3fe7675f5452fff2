# The browser build (emcmake, see scripts/web): flags every target needs, set before the
# game's libraries are made.
#  - Exceptions are real wasm exceptions: the game catches them for damaged saves and maps.
#  - Coroutines' symmetric transfer needs tail calls.
#  - src/web/include stands in front of the toolchain's headers for what its libc++ and musl
#    lack (floating-point charconv, <coroutine>, renameat2); nothing of it is seen on desktop.
if(EMSCRIPTEN)
  set(QUILLMAP_WEB_FLAGS -fwasm-exceptions -mtail-call)
  add_compile_options(${QUILLMAP_WEB_FLAGS})
  add_link_options(${QUILLMAP_WEB_FLAGS})
  include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/src/web/include")
endif()
