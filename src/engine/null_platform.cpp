/*
 * Implements the renderer, PNG codec, font rasterizer, audio device and event source in memory,
 * without a window, GPU or speaker. Draw calls, sound plays, opened URLs and waits are recorded
 * for a caller to inspect, but geometry is not drawn, so ReadPixels yields just the clear colour.
 * Handles come from counters or list positions, and 0 stands for failure or none. Events wait in a
 * queue until PollEvents takes them, and waiting or sleeping advances a clock value instead of
 * blocking.
 */
#include "engine/null_platform.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

// ---------------------------------------------------------------------------------------
// Renderer

TextureHandle NullRenderer::CreateTexture(const PixelImage& image, TextureFilter) {
  if (image.Empty()) return 0;
  // Textures and render targets draw from the same counter, so a handle found in one map does not
  // name something else in the other.
  TextureHandle handle = nextHandle_++;
  textures_[handle] = image;
  return handle;
}

void NullRenderer::UpdateTexture(TextureHandle texture, const PixelImage& image) {
  auto it = textures_.find(texture);
  // The stored image is replaced whole, so its size may change; an unknown handle is ignored.
  if (it != textures_.end()) it->second = image;
}

TextureHandle NullRenderer::CreateBlankTexture(int width, int height, TextureFilter) {
  if (width <= 0 || height <= 0) return 0;
  PixelImage blank;
  blank.width = width;
  blank.height = height;
  blank.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
  TextureHandle handle = nextHandle_++;
  textures_[handle] = std::move(blank);
  return handle;
}

void NullRenderer::UpdateTextureRect(TextureHandle texture, int x, int y, const PixelImage& image) {
  auto it = textures_.find(texture);
  if (it == textures_.end() || image.Empty()) return;
  PixelImage& to = it->second;
  // A rectangle that sticks out is refused whole, not cut: 16 pixels wide at x = 10 in a 20 pixel
  // wide texture ends at 26 and changes nothing. The byte count must match too, since the copy
  // below reads full rows from the source.
  if (x < 0 || y < 0 || x + image.width > to.width || y + image.height > to.height ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return;
  }
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 4;
  for (int row = 0; row < image.height; ++row) {
    // The target offset is counted in its own row width: x = 2, y = 1 in a 10 pixel wide texture
    // starts at (1 * 10 + 2) * 4 = byte 48.
    std::copy_n(image.rgba.data() + static_cast<std::size_t>(row) * rowBytes, rowBytes,
                to.rgba.data() + (static_cast<std::size_t>(y + row) * static_cast<std::size_t>(to.width) + static_cast<std::size_t>(x)) * 4);
  }
}

std::size_t NullRenderer::liveTextureBytes() const {
  std::size_t bytes = 0;
  // Render targets add nothing here, because they are kept as a size without pixels.
  for (const auto& [handle, image] : textures_) bytes += image.rgba.size();
  return bytes;
}

void NullRenderer::DestroyTexture(TextureHandle texture) {
  textures_.erase(texture);
  // The handle may be of either kind; erasing an absent key does nothing.
  targets_.erase(texture);
}

TextureHandle NullRenderer::CreateRenderTarget(int width, int height) {
  if (width <= 0 || height <= 0) return 0;
  TextureHandle handle = nextHandle_++;
  targets_[handle] = {width, height};
  return handle;
}

// A handle that is not a render target, an ordinary texture included, selects the window (0).
void NullRenderer::SetRenderTarget(TextureHandle target) { currentTarget_ = targets_.count(target) ? target : 0; }

void NullRenderer::BeginFrame() {
  // Drops the previous frame's records, so pointers from windowDrawCalls end here. The blend mode
  // is not reset and carries over.
  frameCalls_.clear();
  currentTarget_ = 0;
  clip_.reset();
}

void NullRenderer::Clear(float r, float g, float b, float a) {
  // One clear colour is kept, the window's; clearing a render target leaves it alone.
  if (currentTarget_ != 0) return;
  clearColor[0] = r;
  clearColor[1] = g;
  clearColor[2] = b;
  clearColor[3] = a;
}

void NullRenderer::SetClipRect(std::optional<IntRect> clip) { clip_ = clip; }

void NullRenderer::SetBlendMode(BlendMode mode) { blend_ = mode; }

void NullRenderer::DrawGeometry(TextureHandle texture, const GeometryVertex* vertices, int vertexCount,
                                const int* indices, int indexCount) {
  // The current target, blend mode and clip are copied into the record, so later state changes do
  // not alter calls already made.
  RecordedDrawCall call;
  call.texture = texture;
  call.target = currentTarget_;
  call.blend = blend_;
  call.clip = clip_;
  call.vertexCount_ = std::max(0, vertexCount);
  call.indexCount_ = std::max(0, indexCount);
  // The counts are recorded either way; the arrays are copied only on request, as the caller's
  // pointers need not outlive the call.
  if (recordVertices) {
    call.vertices.assign(vertices, vertices + call.vertexCount_);
    call.indices.assign(indices, indices + call.indexCount_);
  }
  frameCalls_.push_back(std::move(call));
}

PixelImage NullRenderer::ReadPixels() {
  IntSize size = size_;
  auto target = targets_.find(currentTarget_);
  // A render target is read at its own size, but filled with the window's clear colour like the
  // rest.
  if (target != targets_.end()) size = target->second;
  PixelImage image;
  image.width = size.width;
  image.height = size.height;
  image.rgba.resize(static_cast<std::size_t>(std::max(0, size.width)) * static_cast<std::size_t>(std::max(0, size.height)) * 4);
  std::array<std::uint8_t, 4> fill;
  for (std::size_t i = 0; i < 4; ++i) {
    // Clamped first so the result fits a byte, then rounded: 0.5 * 255 = 127.5 gives 128.
    fill[i] = static_cast<std::uint8_t>(std::lround(std::clamp(clearColor[i], 0.0f, 1.0f) * 255.0f));
  }
  for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = fill[i % 4];
  return image;
}

void NullRenderer::Present() { ++frames_; }

std::vector<const RecordedDrawCall*> NullRenderer::windowDrawCalls() const {
  std::vector<const RecordedDrawCall*> calls;
  for (const RecordedDrawCall& call : frameCalls_) {
    // The pointers refer to elements of frameCalls_; use them before another draw or BeginFrame
    // changes it.
    if (call.target == 0) calls.push_back(&call);
  }
  return calls;
}

const PixelImage* NullRenderer::TextureImage(TextureHandle texture) const {
  auto it = textures_.find(texture);
  return it == textures_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------
// Stored PNG

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Passing an earlier result as crc continues that checksum over more data, because the inversion
// at the start undoes the one at the end. The table is built once, on first use.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Adler32(const std::vector<std::uint8_t>& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    // Reducing after each byte keeps both sums below 65521, so they cannot overflow and each fits
    // its 16-bit half. The single byte 97 gives a = 98 and b = 98, hence 0x00620062.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  return (b << 16) | a;
}

// Highest byte first, as PNG and the zlib trailer require: 0x01020304 is written as 1, 2, 3, 4.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v >> 24));
  out.push_back(static_cast<std::uint8_t>(v >> 16));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
  out.push_back(static_cast<std::uint8_t>(v));
}

std::uint32_t GetU32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The length counts the data alone, while the checksum covers type and data but not the length.
// That is why the two are joined in body first. The type must have four characters.
void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  out.insert(out.end(), body.begin(), body.end());
  PutU32(out, Crc32(body.data(), body.size()));
}

}  // namespace

bool NullImageCodec::EncodePng(const PixelImage& image, std::vector<std::uint8_t>& out, std::string& error) {
  // Checked before out is touched, so a refused image leaves the caller's buffer as it was.
  if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    error = "empty or inconsistent image";
    return false;
  }
  out.assign(kPngSignature.begin(), kPngSignature.end());
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(image.width));
  PutU32(header, static_cast<std::uint32_t>(image.height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, no interlace
  PutChunk(out, "IHDR", header);

  std::vector<std::uint8_t> raw;
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  // Each row carries one filter byte ahead of its pixels: a 2 x 2 image takes (8 + 1) * 2 = 18
  // bytes.
  raw.reserve((stride + 1) * static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    raw.push_back(0);  // no filter
    auto row = image.rgba.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y));
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(stride));
  }
  std::vector<std::uint8_t> zlib{0x78, 0x01};
  std::size_t at = 0;
  do {
    // The data goes into stored, uncompressed deflate blocks, whose 16-bit length allows 65535
    // bytes at most. 70000 bytes become blocks of 65535 and 4465, and only the second has the last
    // flag set.
    std::size_t length = std::min<std::size_t>(65535, raw.size() - at);
    bool last = at + length == raw.size();
    zlib.push_back(last ? 1 : 0);
    // The length and its complement go low byte first, unlike the numbers PutU32 writes.
    zlib.push_back(static_cast<std::uint8_t>(length));
    zlib.push_back(static_cast<std::uint8_t>(length >> 8));
    zlib.push_back(static_cast<std::uint8_t>(~length));
    zlib.push_back(static_cast<std::uint8_t>(~length >> 8));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < raw.size());
  // Taken over the uncompressed rows, not over the block headers around them.
  PutU32(zlib, Adler32(raw));
  PutChunk(out, "IDAT", zlib);
  PutChunk(out, "IEND", {});
  return true;
}

bool NullImageCodec::Decode(const std::vector<std::uint8_t>& bytes, PixelImage& out, std::string& error) {
  // Reads the subset of PNG that EncodePng writes: 8-bit RGBA, stored blocks and unfiltered rows.
  // Anything else ends in an error text.
  if (bytes.size() < 8 || !std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
    error = "not a PNG file";
    return false;
  }
  std::size_t at = 8;
  std::uint32_t width = 0, height = 0;
  std::vector<std::uint8_t> zlib;
  bool sawHeader = false;
  // 12 bytes are the least a chunk can take: length, type and checksum of 4 each.
  while (at + 12 <= bytes.size()) {
    std::uint32_t length = GetU32(&bytes[at]);
    // Comparing with what remains, rather than adding length to at, keeps a huge length from
    // wrapping. The loop condition ensures the subtraction does not go below zero.
    if (length > bytes.size() - at - 12) {
      error = "truncated PNG chunk";
      return false;
    }
    std::string type(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4), bytes.begin() + static_cast<std::ptrdiff_t>(at + 8));
    const std::uint8_t* data = &bytes[at + 8];
    // Checked for each chunk before its type is looked at, so damage in a chunk that would be
    // skipped also fails the file.
    if (Crc32(&bytes[at + 4], length + 4) != GetU32(data + length)) {
      error = "PNG chunk checksum mismatch";
      return false;
    }
    if (type == "IHDR") {
      // The length is tested first, so the reads of data[8], data[9] and data[12] stay inside the
      // chunk.
      if (length != 13 || data[8] != 8 || data[9] != 6 || data[12] != 0) {
        error = "only 8-bit RGBA PNGs without interlacing are read here";
        return false;
      }
      width = GetU32(data);
      height = GetU32(data + 4);
      sawHeader = true;
    } else if (type == "IDAT") {
      // The image stream may be split over several chunks at arbitrary points, so it is joined
      // before any block is parsed.
      zlib.insert(zlib.end(), data, data + length);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + length;
  }
  // The side limit bounds the decoded size: 16384 x 16384 needs (65536 + 1) * 16384 bytes, about 1
  // GiB. At least two bytes of stream are required because the zlib header is stepped over next.
  if (!sawHeader || width == 0 || height == 0 || width > 16384 || height > 16384 || zlib.size() < 2) {
    error = "missing or unusable PNG header";
    return false;
  }
  std::vector<std::uint8_t> raw;
  std::size_t z = 2;
  for (;;) {
    if (z >= zlib.size()) {
      error = "truncated image data";
      return false;
    }
    std::uint8_t blockHeader = zlib[z++];
    // Bit 0 marks the last block and bits 1 and 2 give its type, 0 being stored. Stored blocks end
    // on a byte boundary, so the next header is a whole byte further on.
    if ((blockHeader & 0x06) != 0) {
      error = "compressed PNG: needs a real image codec";
      return false;
    }
    if (z + 4 > zlib.size()) {
      error = "truncated image data";
      return false;
    }
    std::size_t length = zlib[z] | (zlib[z + 1] << 8);
    std::size_t check = zlib[z + 2] | (zlib[z + 3] << 8);
    z += 4;
    // The second number must be the complement of the first: a length of 5 goes with 0xFFFA.
    if ((length ^ 0xFFFF) != check || z + length > zlib.size()) {
      error = "damaged image data";
      return false;
    }
    raw.insert(raw.end(), zlib.begin() + static_cast<std::ptrdiff_t>(z), zlib.begin() + static_cast<std::ptrdiff_t>(z + length));
    z += length;
    if (blockHeader & 1) break;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  // An exact match is needed, since the loop below indexes rows by stride + 1 without further
  // checks.
  if (raw.size() != (stride + 1) * height) {
    error = "image data does not match its size";
    return false;
  }
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.rgba.clear();
  out.rgba.reserve(stride * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    const std::uint8_t* row = &raw[y * (stride + 1)];
    // By now out has its new size and any earlier rows, so its content counts only when true is
    // returned.
    if (row[0] != 0) {
      error = "filtered PNG rows: needs a real image codec";
      return false;
    }
    out.rgba.insert(out.rgba.end(), row + 1, row + 1 + stride);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Fonts

FontHandle NullFontRasterizer::LoadFont(const std::string& path, int pixelSize) {
  if (path.empty() || pixelSize <= 0) return 0;
  // The handle is the position plus one, leaving 0 for failure. The path is not opened, and
  // loading it again gives another handle.
  sizes_.push_back(pixelSize);
  return static_cast<FontHandle>(sizes_.size());
}

FontMetrics NullFontRasterizer::Metrics(FontHandle font) {
  if (font == 0 || font > sizes_.size()) return {};
  int size = sizes_[font - 1];
  // Four fifths of the size, rounded to nearest: 16 gives (64 + 2) / 5 = 13, leaving 3 below the
  // baseline, so the two add up to the size.
  int ascent = (size * 4 + 2) / 5;
  return {ascent, size - ascent, size};
}

bool NullFontRasterizer::RasterizeGlyph(FontHandle font, char32_t codepoint, GlyphBitmap& out) {
  if (font == 0 || font > sizes_.size()) return false;
  int size = sizes_[font - 1];
  FontMetrics metrics = Metrics(font);
  // Wide scripts (CJK and beyond) take a full em, the rest half of one.
  bool wide = codepoint >= 0x2E80;
  // Clears what an earlier glyph left, so a blank one comes back with an advance and no image.
  out = GlyphBitmap{};
  out.advance = std::max(1, wide ? size : size / 2);
  bool blank = codepoint == U' ' || codepoint == U'\t' || codepoint == U'\n' || codepoint == 0x3000;
  if (blank) return true;
  // The glyph is a solid white box, one pixel narrower than its advance to leave a gap. At size 16
  // a Latin letter advances 8 and is 7 wide and 13 high; the minimum of 1 keeps tiny sizes from
  // giving an empty image.
  out.image.width = std::max(1, out.advance - 1);
  out.image.height = std::max(1, metrics.ascent);
  out.image.rgba.assign(static_cast<std::size_t>(out.image.width) * static_cast<std::size_t>(out.image.height) * 4, 255);
  out.bearingX = 0;
  out.bearingY = metrics.ascent;
  return true;
}

// ---------------------------------------------------------------------------------------
// Audio

SoundHandle NullAudioDevice::LoadSound(const std::vector<std::uint8_t>& fileBytes) {
  // The bytes are not decoded, so any non-empty content loads. Sounds and music share the counter.
  return available && !fileBytes.empty() ? nextHandle_++ : 0;
}

int NullAudioDevice::PlaySound(SoundHandle sound, float volume, bool loop) {
  if (!available || sound == 0) return -1;
  int channel = -1;
  // The lowest idle channel is reused before a new one is added, so a channel number kept from a
  // finished sound may later belong to another.
  for (std::size_t i = 0; i < channels_.size(); ++i) {
    if (!channels_[i].playing) {
      channel = static_cast<int>(i);
      break;
    }
  }
  if (channel < 0) {
    channels_.push_back({});
    channel = static_cast<int>(channels_.size()) - 1;
  }
  channels_[static_cast<std::size_t>(channel)] = {true, loop, volume};
  plays_.push_back({sound, volume, loop, channel});
  return channel;
}

void NullAudioDevice::StopChannel(int channel) {
  // An out-of-range number, such as the -1 of a failed PlaySound, is ignored. The volume stays
  // readable after the stop.
  if (channel >= 0 && channel < static_cast<int>(channels_.size())) channels_[static_cast<std::size_t>(channel)].playing = false;
}

bool NullAudioDevice::IsChannelPlaying(int channel) const {
  return channel >= 0 && channel < static_cast<int>(channels_.size()) && channels_[static_cast<std::size_t>(channel)].playing;
}

void NullAudioDevice::SetChannelVolume(int channel, float volume) {
  if (channel >= 0 && channel < static_cast<int>(channels_.size())) channels_[static_cast<std::size_t>(channel)].volume = volume;
}

float NullAudioDevice::ChannelVolume(int channel) const {
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return 0;
  return channels_[static_cast<std::size_t>(channel)].volume;
}

MusicHandle NullAudioDevice::LoadMusic(const std::vector<std::uint8_t>& fileBytes) {
  return available && !fileBytes.empty() ? nextHandle_++ : 0;
}

void NullAudioDevice::PlayMusic(MusicHandle music, bool) {
  if (!available || music == 0) return;
  // There is one music slot: a new piece replaces the current one, and the loop flag is not used.
  music_ = music;
  musicPlaying_ = true;
}

void NullAudioDevice::StopMusic() { musicPlaying_ = false; }

void NullAudioDevice::FinishSounds() {
  // Sounds do not run out with the clock; a channel stays busy until it is stopped or this is
  // called. Looping ones go on.
  for (Channel& c : channels_) {
    if (!c.loop) c.playing = false;
  }
}

// ---------------------------------------------------------------------------------------
// Platform

NullPlatform::NullPlatform() = default;

bool NullPlatform::Init(const WindowConfig& config, std::string&) {
  // Sets the size directly, so no resize event is queued for the initial window.
  renderer_.SetOutputSize(config.width, config.height);
  fullscreen_ = config.fullscreen;
  return true;
}

std::vector<PlatformEvent> NullPlatform::PollEvents() {
  std::vector<PlatformEvent> events;
  // The swap leaves the queue empty, so each event is delivered once and in the order queued.
  events.swap(queued_);
  return events;
}

void NullPlatform::SetWindowSize(int width, int height) { ResizeWindow(width, height); }

void NullPlatform::ResizeWindow(int width, int height) {
  // The renderer has the new size at once, while the event is seen only at the next PollEvents.
  renderer_.SetOutputSize(width, height);
  PlatformEvent e;
  e.type = PlatformEventType::WindowResized;
  e.width = width;
  e.height = height;
  queued_.push_back(e);
}

bool NullPlatform::WaitForEvent(double timeoutSeconds) {
  ++waits;
  // A queued event ends the wait with the clock unchanged. Otherwise the whole timeout passes in
  // one step and the result is false; a timeout of zero or less just polls, though it still counts
  // in waits.
  if (!queued_.empty()) return true;
  if (timeoutSeconds <= 0) return false;
  clock_ += timeoutSeconds;
  waitedSeconds += timeoutSeconds;
  return false;
}

void NullPlatform::SleepSeconds(double seconds) {
  if (seconds <= 0) return;
  clock_ += seconds;
  sleptSeconds += seconds;
}

bool NullPlatform::OpenURL(const std::string& url) {
  // Recorded whether or not openUrlSucceeds makes the call report success.
  openedUrls.push_back(url);
  return openUrlSucceeds;
}

bool NullPlatform::SetClipboardText(const std::string& utf8) {
  clipboard = utf8;
  return true;
}

}  // namespace engine
