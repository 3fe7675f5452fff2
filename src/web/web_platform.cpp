/*
 * Hands what a phone browser does its own way to the page shell and reports whether the page took
 * it. The calls that go through quillmapShell answer 0 when it is absent, so OpenURL and
 * SetClipboardText return false instead of raising a script error. OpenURL chooses by address: web
 * addresses go to a new tab, and a file is read whole and shared.
 */
#include "web/web_platform.h"

#include <emscripten.h>

#include <fstream>
#include <iterator>

#include "engine/application.h"

namespace web {
namespace {

// Each asks the page shell (web/shell.js), which knows what this browser can do.
EM_JS(int, PageOpenInNewTab, (const char* url), {
  return globalThis.quillmapShell ? quillmapShell.openInNewTab(UTF8ToString(url)) : 0;
});

// slice copies the bytes out of the wasm heap, so the page can go on using them after OpenURL's
// vector is freed.
EM_JS(int, PageSharePicture, (const char* name, const unsigned char* bytes, int size), {
  if (!globalThis.quillmapShell) return 0;
  return quillmapShell.sharePicture(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
});

EM_JS(int, PageCopyText, (const char* text), {
  return globalThis.quillmapShell ? quillmapShell.copyText(UTF8ToString(text)) : 0;
});

EM_JS(int, PageSetFullscreen, (int on), {
  return globalThis.quillmapShell ? quillmapShell.setFullscreen(!!on) : 0;
});

EM_JS(int, PageIsFullscreen, (), {
  return document.fullscreenElement ? 1 : 0;
});

bool StartsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

}  // namespace

bool WebPlatform::OpenURL(const std::string& url) {
  if (StartsWith(url, "https://") || StartsWith(url, "http://")) return PageOpenInNewTab(url.c_str()) != 0;
  const std::string path = engine::Application::FileUrlPath(url);
  if (path.empty()) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (bytes.empty()) return false;
  // With no slash find_last_of gives npos, and npos + 1 wraps to 0, so a bare name is kept whole.
  const std::string name = path.substr(path.find_last_of('/') + 1);
  return PageSharePicture(name.c_str(), bytes.data(), static_cast<int>(bytes.size())) != 0;
}

bool WebPlatform::SetClipboardText(const std::string& utf8) { return PageCopyText(utf8.c_str()) != 0; }

// The page's Fullscreen API: SDL's own would resize the canvas behind the page's back.
void WebPlatform::SetFullscreen(bool fullscreen) { PageSetFullscreen(fullscreen ? 1 : 0); }

bool WebPlatform::IsFullscreen() const { return PageIsFullscreen() != 0; }

}  // namespace web
