/*
 * Collects pictures, finds each a spot on a page and turns the pages into textures. Add queues a
 * picture; LayOutPages then runs LayOut, which asks FindPlace for a spot and marks it with Occupy
 * on the skyline of the newest page. Finish copies the pixels into page images in memory through
 * DrawPages, while FinishOnRenderer sends each framed picture straight to a renderer texture. Both
 * leave the packer empty. drawn_ tells that the pages match the queued pictures, and Add clears
 * it.
 */
#include "engine/texture_packer.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/texture2d.h"

namespace engine {
namespace {

// CopyWithBorder skips a source whose buffer is too short, which would leave a blank spot in the
// page, so such a picture is turned away here.
bool HasItsPixels(const Texture2D& picture) {
  const PixelImage& image = picture.image();
  return !picture.pixelsDropped() && !image.Empty() &&
         image.rgba.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
}

}  // namespace

TexturePacker::TexturePacker(Options options) : options_(std::move(options)) {
  options_.pageSide = std::max(1, options_.pageSide);
  options_.border = std::max(0, options_.border);
}

void TexturePacker::StartPage() {
  pages_.emplace_back();
  // A fresh page is one segment at row 0 across the full width. The skyline of the page before is
  // lost, so earlier pages take no more pictures.
  skyline_.assign(1, Segment{0, 0, options_.pageSide});
}

// Tries the left end of each segment and keeps the lowest spot, the leftmost on a tie. On a page
// 10 wide with segments {0, 4, 6} and {6, 1, 4}, a 4x3 box goes to (6, 1); a box 5 wide would pass
// the right edge there and goes to (0, 4).
IntRect TexturePacker::FindPlace(int width, int height) const {
  IntRect best{-1, 0, width, height};
  int bestY = options_.pageSide + 1;
  for (std::size_t i = 0; i < skyline_.size(); ++i) {
    const int x = skyline_[i].x;
    if (x + width > options_.pageSide) break;
    // The box rests on the highest segment under it.
    int y = 0;
    int covered = 0;
    for (std::size_t j = i; j < skyline_.size() && covered < width; ++j) {
      y = std::max(y, skyline_[j].y);
      covered += skyline_[j].width;
    }
    if (y + height > options_.pageSide || y >= bestY) continue;
    bestY = y;
    best = {x, y, width, height};
  }
  return best;
}

// Raises the skyline to the bottom of the box; gaps left beneath it are not used again. A 4x3 box
// at (0, 0) on an empty page 10 wide gives {0, 3, 4} and {4, 0, 6}.
void TexturePacker::Occupy(const IntRect& box) {
  const int right = box.x + box.width;
  std::vector<Segment> next;
  next.reserve(skyline_.size() + 2);
  bool placed = false;
  for (const Segment& segment : skyline_) {
    const int end = segment.x + segment.width;
    if (end <= box.x || segment.x >= right) {
      // The segments cover the page from side to side, so a box from FindPlace overlaps at least
      // one and is added further down. This branch keeps the left-to-right order for a box that
      // overlaps none.
      if (!placed && segment.x >= right) {
        next.push_back({box.x, box.y + box.height, box.width});
        placed = true;
      }
      next.push_back(segment);
      continue;
    }
    // The part of this segment left of the box, the box, the part right of it.
    if (segment.x < box.x) next.push_back({segment.x, segment.y, box.x - segment.x});
    if (!placed) {
      next.push_back({box.x, box.y + box.height, box.width});
      placed = true;
    }
    if (end > right) next.push_back({right, segment.y, end - right});
  }
  if (!placed) next.push_back({box.x, box.y + box.height, box.width});
  // Neighbours at the same height are one segment.
  skyline_.clear();
  // Two boxes side by side, 4 and 6 wide and both ending at row 3, become {0, 3, 10}, which keeps
  // the list that FindPlace walks short.
  for (const Segment& segment : next) {
    if (!skyline_.empty() && skyline_.back().y == segment.y) {
      skyline_.back().width += segment.width;
    } else {
      skyline_.push_back(segment);
    }
  }
}

bool TexturePacker::Add(const std::shared_ptr<Texture2D>& picture) {
  if (!picture || !HasItsPixels(*picture) || picture->page() || picture->filterMode != options_.filter) return false;
  // A picture kept in parts takes the room of its image of them.
  if (picture->image().width + 2 * options_.border > options_.pageSide ||
      picture->image().height + 2 * options_.border > options_.pageSide) {
    // With the default side of 4096 and border of 2, a picture may be up to 4092 pixels each way.
    // LayOut relies on this when it starts a new page.
    return false;
  }
  // A picture queued twice would take up room twice, though it can remember only one place.
  if (std::find(pictures_.begin(), pictures_.end(), picture) != pictures_.end()) return false;
  pictures_.push_back(picture);
  drawn_ = false;
  return true;
}

// On false pages_ is left half filled; the next call clears it before placing anything.
bool TexturePacker::LayOut(const std::vector<std::size_t>& order, bool onePageOnly) {
  pages_.clear();
  StartPage();
  for (std::size_t index : order) {
    const std::shared_ptr<Texture2D>& picture = pictures_[index];
    const int framedWidth = picture->image().width + 2 * options_.border;
    const int framedHeight = picture->image().height + 2 * options_.border;
    IntRect box = FindPlace(framedWidth, framedHeight);
    if (box.x < 0) {
      if (onePageOnly) return false;
      StartPage();
      box = FindPlace(framedWidth, framedHeight);  // a picture that passed Add fits a fresh page
    }
    Occupy(box);
    // Taken only after a possible StartPage, which may move the pages in memory.
    Page& page = pages_.back();
    page.width = std::max(page.width, box.x + box.width);
    page.height = std::max(page.height, box.y + box.height);
    // The box includes the frame but the stored place does not: a box at (10, 20) with a border of
    // 2 puts the picture at (12, 22).
    page.pictures.push_back(
        {picture, {box.x + options_.border, box.y + options_.border, picture->image().width, picture->image().height}});
  }
  return true;
}

void TexturePacker::LayOutPages() {
  pages_.clear();
  if (pictures_.empty()) return;
  std::vector<std::size_t> order(pictures_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::vector<std::size_t> tallestFirst = order;
  // Stable, so pictures of equal height keep the order in which they were added.
  std::stable_sort(tallestFirst.begin(), tallestFirst.end(), [this](std::size_t a, std::size_t b) {
    return pictures_[a]->image().height > pictures_[b]->image().height;
  });
  if (!LayOut(tallestFirst, true)) LayOut(order, false);
}

void TexturePacker::DrawPages() {
  if (drawn_) return;
  drawn_ = true;
  LayOutPages();
  for (Page& page : pages_) {
    page.image.width = page.width;
    page.image.height = page.height;
    // Zeroed so that the gaps between pictures are transparent.
    page.image.rgba.assign(static_cast<std::size_t>(page.width) * static_cast<std::size_t>(page.height) * 4, 0);
    for (const Placed& placed : page.pictures) {
      CopyWithBorder(placed.picture->image(), page.image, placed.place.x, placed.place.y, options_.border);
    }
  }
}

void TexturePacker::StartOver() {
  pictures_.clear();
  pages_.clear();
  skyline_.clear();
  drawn_ = false;
}

std::vector<std::shared_ptr<Texture2D>> TexturePacker::Finish() {
  DrawPages();
  std::vector<std::shared_ptr<Texture2D>> made;
  for (Page& page : pages_) {
    // The page texture must own its pixels before PlaceInPage runs, since that may free the
    // picture's own. It also keeps them afterwards, so a later Apply on a picture can write into
    // the page.
    std::shared_ptr<Texture2D> texture = Texture2D::FromImage(std::move(page.image));
    texture->filterMode = options_.filter;
    texture->name = options_.name + " " + std::to_string(made.size() + 1);
    for (const Placed& placed : page.pictures) placed.picture->PlaceInPage(texture, placed.place, options_.border);
    made.push_back(std::move(texture));
  }
  // Lets go of the packer's references; a page then lives as long as a picture or the caller holds
  // it.
  StartOver();
  return made;
}

std::vector<std::shared_ptr<Texture2D>> TexturePacker::FinishOnRenderer(Renderer& renderer) {
  // A layout made by DrawPages is used again, though its page images are not needed here.
  if (!drawn_) LayOutPages();
  std::vector<std::shared_ptr<Texture2D>> made;
  for (Page& page : pages_) {
    const TextureHandle handle = renderer.CreateBlankTexture(page.width, page.height, options_.filter);
    std::shared_ptr<Texture2D> texture = Texture2D::WrapUploaded(renderer, handle, page.width, page.height, options_.filter);
    texture->name = options_.name + " " + std::to_string(made.size() + 1);
    // When the renderer refuses, the pictures get no page and keep their pixels, so they can still
    // be drawn alone. The empty texture is returned all the same.
    if (handle) {
      // One buffer for every framed picture: each is written whole over the one before, so
      // the start does not clear and free a picture's worth of memory per picture.
      PixelImage framed;
      for (const Placed& placed : page.pictures) {
        // The picture and its frame, written where the frame begins.
        const PixelImage& own = placed.picture->image();
        framed.width = own.width + 2 * options_.border;
        framed.height = own.height + 2 * options_.border;
        const std::size_t bytes = static_cast<std::size_t>(framed.width) * static_cast<std::size_t>(framed.height) * 4;
        // CopyWithBorder writes nothing for an empty source, so without clearing, the picture
        // before would show through.
        if (own.Empty()) {
          framed.rgba.assign(bytes, 0);
        } else {
          framed.rgba.resize(bytes);
        }
        CopyWithBorder(own, framed, options_.border, options_.border, options_.border);
        renderer.UpdateTextureRect(handle, placed.place.x - options_.border, placed.place.y - options_.border, framed);
        // Has to follow the upload, because an unreadable picture frees its pixels here.
        placed.picture->PlaceInPage(texture, placed.place, options_.border);
      }
    }
    made.push_back(std::move(texture));
  }
  StartOver();
  return made;
}

void TexturePacker::CopyWithBorder(const PixelImage& from, PixelImage& to, int x, int y, int border) {
  if (from.Empty() || to.Empty()) return;
  const std::size_t fromRowBytes = static_cast<std::size_t>(from.width) * 4;
  if (from.rgba.size() < fromRowBytes * static_cast<std::size_t>(from.height)) return;
  if (to.rgba.size() < static_cast<std::size_t>(to.width) * static_cast<std::size_t>(to.height) * 4) return;
  const int left = std::max(0, x - border);
  const int right = std::min(to.width, x + from.width + border);
  if (left >= right) return;
  for (int row = y - border; row < y + from.height + border; ++row) {
    if (row < 0 || row >= to.height) continue;
    // Clamping is what repeats the edges. For a picture 3 wide at x = 5 with a border of 2, target
    // columns 3 to 9 read source columns 0, 0, 0, 1, 2, 2, 2, and rows work the same way.
    const int fromRow = std::clamp(row - y, 0, from.height - 1);
    const std::uint8_t* source = from.rgba.data() + static_cast<std::size_t>(fromRow) * fromRowBytes;
    std::uint8_t* target = to.rgba.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(to.width) * 4;
    for (int column = left; column < right; ++column) {
      const int fromColumn = std::clamp(column - x, 0, from.width - 1);
      // The picture's own span is one copy; only the frame goes pixel by pixel.
      if (column == x && fromColumn == 0 && x + from.width <= right) {
        std::memcpy(target + static_cast<std::size_t>(column) * 4, source, fromRowBytes);
        // The loop's own step adds the last one. A picture cut off at either side of the target
        // does not get here and is copied pixel by pixel.
        column += from.width - 1;
        continue;
      }
      std::memcpy(target + static_cast<std::size_t>(column) * 4, source + static_cast<std::size_t>(fromColumn) * 4, 4);
    }
  }
}

}  // namespace engine
