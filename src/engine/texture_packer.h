#pragma once
// Packs pictures that are drawn next to each other into shared pages. A panel joins
// neighbouring widgets into one batch only when they draw from the same texture: the world
// map's hundreds of small pictures (a shape and an outline per nation, the continents in
// tiles) would otherwise be as many draws every frame.
//
// When every picture fits on one page they are placed tallest first (on a skyline, the
// lowest place first), which wastes least. When they do not, they are placed in the order
// they were added and a new page begins whenever the next one does not fit, so widgets
// drawn in that order still meet each page in one run. Every picture is framed by copies of
// its own edge pixels: a linear filter sampling just past its edge then reads what clamping
// to the edge would, never a neighbour. A page is as large as what it holds, at most
// pageSide on each side.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform.h"

namespace engine {

class Texture2D;

class TexturePacker {
 public:
  struct Options {
    int pageSide = 4096;
    int border = 2;
    // Pages are drawn with this filter; pictures with another one are not packed.
    TextureFilter filter = TextureFilter::Linear;
    std::string name = "page";
  };

  explicit TexturePacker(Options options);

  // Takes the picture for packing. False, and the picture left as it is, when it cannot be
  // packed: it has no pixels (or is a render target), is already in a page, has another
  // filter, or is too large for a page with its frame.
  bool Add(const std::shared_ptr<Texture2D>& picture);
  // Lays the pictures out and copies their pixels into the pages. Touches nothing but this
  // packer and reads the pictures' pixels, so packers may draw their pages side by side on
  // other threads (the pictures must not change meanwhile).
  void DrawPages();
  // Makes the page textures (drawing them first when DrawPages was not called) and tells
  // every picture where it lies; the pictures hold their page from then on. On the game's
  // thread. The packer is empty again afterwards.
  std::vector<std::shared_ptr<Texture2D>> Finish();
  // The same pages made on the renderer, each picture written into its place there, framed:
  // no page is ever whole on the CPU. For pictures that are only drawn (no longer readable),
  // whose own pixels then go. On the game's thread; the packer is empty again afterwards.
  std::vector<std::shared_ptr<Texture2D>> FinishOnRenderer(Renderer& renderer);

  int pictureCount() const { return static_cast<int>(pictures_.size()); }

  // Copies `from` into `to` with its top-left pixel at (x, y), rows from the top, and its
  // edge pixels repeated `border` times outwards, corners included. What would fall outside
  // `to` is left out.
  static void CopyWithBorder(const PixelImage& from, PixelImage& to, int x, int y, int border);

 private:
  struct Placed {
    std::shared_ptr<Texture2D> picture;
    IntRect place;  // the picture itself, without its frame; rows from the page's top
  };
  struct Page {
    std::vector<Placed> pictures;
    int width = 0;
    int height = 0;
    PixelImage image;
  };
  // The skyline: from x, `width` wide, the page is used down to row y.
  struct Segment {
    int x, y, width;
  };

  // Where every picture goes (pages_ without their images).
  void LayOutPages();
  // Empties the packer for its next set of pictures.
  void StartOver();
  // Places the pictures in this order, a new page whenever one does not fit; false when a
  // new page was needed but only one was allowed.
  bool LayOut(const std::vector<std::size_t>& order, bool onePageOnly);
  // The lowest free place for a box of this size on the current page (-1 in x when none).
  IntRect FindPlace(int width, int height) const;
  void Occupy(const IntRect& box);
  void StartPage();

  Options options_;
  std::vector<std::shared_ptr<Texture2D>> pictures_;
  std::vector<Page> pages_;
  std::vector<Segment> skyline_;
  bool drawn_ = false;
};

}  // namespace engine
