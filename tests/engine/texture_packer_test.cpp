// Pictures packed into shared pages: where each one lands, that its pixels and its frame of
// repeated edge pixels are there byte for byte, that its page rectangle finds exactly them,
// which pictures are refused, what happens to their own pixels, and how a change to a packed
// picture reaches its page (or takes it out of the page once the page can no longer be written).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/null_platform.h"
#include "engine/texture2d.h"
#include "engine/texture_packer.h"

namespace engine {
namespace {

// Every pixel of every picture differs: red is the picture's mark, green its column, blue its
// row from the top, alpha a mix of both (never the page's empty 0).
PixelImage Pattern(int width, int height, std::uint8_t mark) {
  PixelImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* pixel = image.rgba.data() + (static_cast<std::size_t>(row) * width + x) * 4;
      pixel[0] = mark;
      pixel[1] = static_cast<std::uint8_t>(x);
      pixel[2] = static_cast<std::uint8_t>(row);
      pixel[3] = static_cast<std::uint8_t>(1 + (x * 7 + row * 13) % 255);
    }
  }
  return image;
}

std::vector<std::uint8_t> PixelAt(const PixelImage& image, int x, int rowFromTop) {
  const auto at = image.rgba.begin() + (static_cast<std::ptrdiff_t>(rowFromTop) * image.width + x) * 4;
  return {at, at + 4};
}

// A picture together with a copy of its pixels, kept for the checks after its own may be gone.
struct Member {
  std::shared_ptr<Texture2D> picture;
  PixelImage original;
};

Member MakeMember(int width, int height, std::uint8_t mark, TextureFilter filter = TextureFilter::Linear) {
  PixelImage image = Pattern(width, height, mark);
  auto picture = Texture2D::FromImage(image);
  picture->filterMode = filter;
  picture->name = "picture " + std::to_string(mark);
  return {picture, std::move(image)};
}

// The picture's own pixels in its page, rows from the page's top, read back from pageRect.
struct PixelPlace {
  int x = 0, row = 0, width = 0, height = 0;
};

PixelPlace PlaceFromPageRect(const Texture2D& picture) {
  const Texture2D& page = *picture.page();
  const Rect& uv = picture.pageRect();
  const float pageWidth = static_cast<float>(page.width());
  const float pageHeight = static_cast<float>(page.height());
  PixelPlace place;
  place.x = static_cast<int>(std::lround(uv.x * pageWidth));
  // uvs count from the page's bottom, rows from its top.
  place.row = static_cast<int>(std::lround(pageHeight - (uv.y + uv.height) * pageHeight));
  place.width = static_cast<int>(std::lround(uv.width * pageWidth));
  place.height = static_cast<int>(std::lround(uv.height * pageHeight));
  // The rectangle is whole pixels: a uv half a texel off would sample the frame.
  EXPECT_NEAR(uv.x * pageWidth, static_cast<float>(place.x), 1e-3f) << picture.name;
  EXPECT_NEAR(uv.y * pageHeight, pageHeight - static_cast<float>(place.row + place.height), 1e-3f) << picture.name;
  EXPECT_NEAR(uv.width * pageWidth, static_cast<float>(place.width), 1e-3f) << picture.name;
  EXPECT_NEAR(uv.height * pageHeight, static_cast<float>(place.height), 1e-3f) << picture.name;
  return place;
}

// The framed box: the picture and `border` pixels around it.
struct Box {
  int left, top, right, bottom;  // right and bottom excluded; rows from the page's top
  bool Overlaps(const Box& other) const {
    return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
  }
};

// The picture's pixels are at its place and every frame pixel is the nearest edge pixel.
Box ExpectPictureInPage(const Member& member, const PixelImage& pageImage, int border) {
  const Texture2D& picture = *member.picture;
  const PixelPlace place = PlaceFromPageRect(picture);
  EXPECT_EQ(place.width, member.original.width) << picture.name;
  EXPECT_EQ(place.height, member.original.height) << picture.name;
  const Box box{place.x - border, place.row - border, place.x + place.width + border,
                place.row + place.height + border};
  EXPECT_GE(box.left, 0) << picture.name;
  EXPECT_GE(box.top, 0) << picture.name;
  EXPECT_LE(box.right, pageImage.width) << picture.name;
  EXPECT_LE(box.bottom, pageImage.height) << picture.name;
  if (box.left < 0 || box.top < 0 || box.right > pageImage.width || box.bottom > pageImage.height) return box;
  int wrong = 0;
  for (int row = box.top; row < box.bottom; ++row) {
    for (int x = box.left; x < box.right; ++x) {
      const int fromX = std::clamp(x - place.x, 0, member.original.width - 1);
      const int fromRow = std::clamp(row - place.row, 0, member.original.height - 1);
      if (PixelAt(pageImage, x, row) != PixelAt(member.original, fromX, fromRow) && ++wrong <= 3) {
        ADD_FAILURE() << picture.name << ": page pixel (" << x << ", row " << row << ") is not picture pixel ("
                      << fromX << ", row " << fromRow << ")";
      }
    }
  }
  EXPECT_EQ(wrong, 0) << picture.name;
  return box;
}

// One page: every member in place, no two framed boxes overlap, and the page is as small as
// what it holds.
void ExpectPage(const std::shared_ptr<Texture2D>& page, const std::vector<const Member*>& members, int border,
                int pageSide) {
  ASSERT_FALSE(members.empty());
  ASSERT_FALSE(page->pixelsDropped());
  const PixelImage& pageImage = page->image();
  EXPECT_LE(pageImage.width, pageSide);
  EXPECT_LE(pageImage.height, pageSide);
  std::vector<Box> boxes;
  int usedWidth = 0;
  int usedHeight = 0;
  for (const Member* member : members) {
    EXPECT_EQ(member->picture->page(), page) << member->picture->name;
    const Box box = ExpectPictureInPage(*member, pageImage, border);
    for (const Box& other : boxes) EXPECT_FALSE(box.Overlaps(other)) << member->picture->name;
    boxes.push_back(box);
    usedWidth = std::max(usedWidth, box.right);
    usedHeight = std::max(usedHeight, box.bottom);
  }
  EXPECT_EQ(pageImage.width, usedWidth) << page->name;
  EXPECT_EQ(pageImage.height, usedHeight) << page->name;
}

struct Size {
  int width, height;
};

struct LayoutCase {
  const char* what;
  std::vector<Size> sizes;
  int border;
  int pageSide;
};

void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.what; }

class TexturePackerLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(TexturePackerLayout, EveryPictureAndItsFrameAreWherePageRectSaysOnOnePage) {
  const LayoutCase& layout = GetParam();
  TexturePacker packer({.pageSide = layout.pageSide, .border = layout.border, .name = "atlas"});
  std::vector<Member> members;
  for (std::size_t i = 0; i < layout.sizes.size(); ++i) {
    members.push_back(MakeMember(layout.sizes[i].width, layout.sizes[i].height, static_cast<std::uint8_t>(i + 1)));
    ASSERT_TRUE(packer.Add(members.back().picture)) << "picture " << i + 1;
  }
  const std::uint64_t placementsBefore = Texture2D::pagePlacements();
  const std::vector<std::shared_ptr<Texture2D>> pages = packer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->name, "atlas 1");
  EXPECT_EQ(pages[0]->filterMode, TextureFilter::Linear);
  EXPECT_EQ(Texture2D::pagePlacements(), placementsBefore + members.size());
  EXPECT_EQ(packer.pictureCount(), 0);

  std::vector<const Member*> all;
  for (const Member& member : members) all.push_back(&member);
  ExpectPage(pages[0], all, layout.border, layout.pageSide);

  // All on one page, so the tallest (the first added of the tallest) went first: top-left.
  const auto tallest = std::max_element(members.begin(), members.end(), [](const Member& a, const Member& b) {
    return a.original.height < b.original.height;
  });
  const PixelPlace first = PlaceFromPageRect(*tallest->picture);
  EXPECT_EQ(first.x, layout.border);
  EXPECT_EQ(first.row, layout.border);

  // Readable pictures keep their own pixels.
  for (const Member& member : members) {
    EXPECT_FALSE(member.picture->pixelsDropped());
    EXPECT_EQ(member.picture->image().rgba, member.original.rgba);
  }
}

std::vector<Size> ManyTiny() {
  std::vector<Size> sizes;
  for (int i = 0; i < 40; ++i) sizes.push_back({1 + i % 3, 1 + (i * 5) % 4});
  return sizes;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, TexturePackerLayout,
    ::testing::Values(
        LayoutCase{"one picture without a frame", {{5, 3}}, 0, 64},
        LayoutCase{"one pixel with a wide frame", {{1, 1}}, 2, 64},
        LayoutCase{"mixed sizes without a frame", {{7, 3}, {2, 9}, {4, 4}, {1, 1}, {10, 2}, {3, 8}}, 0, 16},
        LayoutCase{"mixed sizes, frame of one", {{7, 3}, {2, 9}, {4, 4}, {1, 1}, {10, 2}, {3, 8}}, 1, 64},
        LayoutCase{"mixed sizes, frame of two", {{7, 3}, {2, 9}, {4, 4}, {1, 1}, {10, 2}, {3, 8}, {12, 5}}, 2, 64},
        LayoutCase{"shortest added first", {{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}}, 1, 32},
        LayoutCase{"four filling the page exactly", {{6, 6}, {6, 6}, {6, 6}, {6, 6}}, 1, 16},
        LayoutCase{"as large as the page with its frame", {{12, 12}}, 2, 16},
        LayoutCase{"a full-width strip and a column", {{14, 1}, {1, 11}}, 1, 16},
        LayoutCase{"many tiny ones", ManyTiny(), 1, 32}),
    [](const ::testing::TestParamInfo<LayoutCase>& testInfo) {
      std::string name = testInfo.param.what;
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

// The page a picture landed on, as an index into pages (-1 when none of them).
int PageIndex(const Member& member, const std::vector<std::shared_ptr<Texture2D>>& pages) {
  const auto found = std::find(pages.begin(), pages.end(), member.picture->page());
  return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

TEST(TexturePackerPages, WhenTheyDoNotAllFitEachPageHoldsOneRunOfTheAddedOrder) {
  constexpr int kBorder = 1;
  constexpr int kSide = 16;
  TexturePacker packer({.pageSide = kSide, .border = kBorder, .name = "nation"});
  std::vector<Member> members;
  const std::vector<Size> sizes = {{6, 6}, {12, 12}, {5, 3}, {10, 10}, {4, 4}, {14, 2}, {3, 3}, {1, 1}, {9, 9}};
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    members.push_back(MakeMember(sizes[i].width, sizes[i].height, static_cast<std::uint8_t>(i + 1)));
    ASSERT_TRUE(packer.Add(members.back().picture));
  }
  const std::vector<std::shared_ptr<Texture2D>> pages = packer.Finish();
  // The two largest cannot share a page, and neither can the 10 x 10 and the 9 x 9.
  ASSERT_GE(pages.size(), 3u);
  for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i]->name, "nation " + std::to_string(i + 1));

  std::vector<std::vector<const Member*>> onPage(pages.size());
  int previous = 0;
  for (const Member& member : members) {
    const int index = PageIndex(member, pages);
    ASSERT_GE(index, 0) << member.picture->name;
    // Never back to an earlier page, and never skipping one.
    EXPECT_GE(index, previous) << member.picture->name;
    EXPECT_LE(index, previous + 1) << member.picture->name;
    previous = index;
    onPage[static_cast<std::size_t>(index)].push_back(&member);
  }
  EXPECT_EQ(previous, static_cast<int>(pages.size()) - 1);
  for (std::size_t i = 0; i < pages.size(); ++i) ExpectPage(pages[i], onPage[i], kBorder, kSide);
}

TEST(TexturePackerPages, APictureThatStillFitsAnEarlierPageStaysOnTheCurrentOne) {
  // 6 + 6 does not fit 10, so the second 6 x 6 opens page 2; the 4 x 4s would fit beside the
  // first one but follow the second, where the widgets drawn after it meet them.
  TexturePacker packer({.pageSide = 10, .border = 0, .name = "tiles"});
  std::vector<Member> members = {MakeMember(6, 6, 1), MakeMember(6, 6, 2), MakeMember(4, 4, 3), MakeMember(4, 4, 4)};
  for (const Member& member : members) ASSERT_TRUE(packer.Add(member.picture));
  const std::vector<std::shared_ptr<Texture2D>> pages = packer.Finish();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(PageIndex(members[0], pages), 0);
  EXPECT_EQ(PageIndex(members[1], pages), 1);
  EXPECT_EQ(PageIndex(members[2], pages), 1);
  EXPECT_EQ(PageIndex(members[3], pages), 1);
  EXPECT_EQ(pages[0]->width(), 6);
  EXPECT_EQ(pages[0]->height(), 6);
  EXPECT_EQ(pages[1]->width(), 10);
  EXPECT_EQ(pages[1]->height(), 8);
  ExpectPage(pages[0], {&members[0]}, 0, 10);
  ExpectPage(pages[1], {&members[1], &members[2], &members[3]}, 0, 10);
  EXPECT_EQ(pages[1]->name, "tiles 2");
}

TEST(TexturePackerPages, AnEmptyPackerMakesNoPageAndFinishEmptiesIt) {
  TexturePacker packer({.pageSide = 32, .border = 1});
  EXPECT_TRUE(packer.Finish().empty());
  Member member = MakeMember(3, 3, 1);
  ASSERT_TRUE(packer.Add(member.picture));
  packer.DrawPages();
  EXPECT_EQ(packer.Finish().size(), 1u);
  EXPECT_EQ(packer.pictureCount(), 0);
  EXPECT_TRUE(packer.Finish().empty());
}

TEST(TexturePackerPages, PagesMadeOnTheRendererHoldWhatPagesMadeHereHold) {
  // Several pages' worth, so the runs and the trimmed page sizes are compared too.
  const std::vector<Size> sizes = {{6, 6}, {12, 12}, {5, 3}, {10, 10}, {4, 4}, {14, 2}, {3, 3}, {1, 1}, {9, 9}};
  TexturePacker here({.pageSide = 16, .border = 1, .name = "here"});
  TexturePacker there({.pageSide = 16, .border = 1, .name = "there"});
  std::vector<Member> kept, drawnOnly;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    kept.push_back(MakeMember(sizes[i].width, sizes[i].height, static_cast<std::uint8_t>(i + 1)));
    drawnOnly.push_back(MakeMember(sizes[i].width, sizes[i].height, static_cast<std::uint8_t>(i + 1)));
    drawnOnly.back().picture->MarkNoLongerReadable();
    ASSERT_TRUE(here.Add(kept.back().picture));
    ASSERT_TRUE(there.Add(drawnOnly.back().picture));
  }
  NullRenderer renderer;
  const std::vector<std::shared_ptr<Texture2D>> pages = here.Finish();
  const std::vector<std::shared_ptr<Texture2D>> made = there.FinishOnRenderer(renderer);
  ASSERT_EQ(made.size(), pages.size());
  EXPECT_EQ(renderer.liveTextureCount(), static_cast<int>(made.size()));
  for (std::size_t i = 0; i < made.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made[i]->name, "there " + std::to_string(i + 1));
    EXPECT_FALSE(made[i]->isReadable());
    EXPECT_EQ(made[i]->keptPixelBytes(), 0u) << "the page is never whole here";
    const PixelImage* onRenderer = renderer.TextureImage(made[i]->GetHandle(renderer));
    ASSERT_NE(onRenderer, nullptr);
    EXPECT_EQ(onRenderer->width, pages[i]->width());
    EXPECT_EQ(onRenderer->height, pages[i]->height());
    EXPECT_TRUE(onRenderer->rgba == pages[i]->image().rgba) << "every picture and frame in its place";
  }
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PageIndex(drawnOnly[i], made), PageIndex(kept[i], pages));
    EXPECT_EQ(drawnOnly[i].picture->pageRect(), kept[i].picture->pageRect());
    EXPECT_TRUE(drawnOnly[i].picture->pixelsDropped()) << "its own pixels went with the upload";
    EXPECT_EQ(drawnOnly[i].picture->width(), sizes[i].width);
  }
  EXPECT_EQ(there.pictureCount(), 0);
  EXPECT_TRUE(there.FinishOnRenderer(renderer).empty());
}

// ---------------------------------------------------------------------------------------
// Refusals

struct RefusalCase {
  const char* what;
  // Makes the refused picture (nullptr for the null case); may pack it elsewhere first.
  std::shared_ptr<Texture2D> (*make)(TexturePacker& packer, std::shared_ptr<Texture2D>& keptPage);
  // The refused picture was taken by this packer once already.
  bool takenBefore = false;
};

void PrintTo(const RefusalCase& refusal, std::ostream* out) { *out << refusal.what; }

class TexturePackerRefusal : public ::testing::TestWithParam<RefusalCase> {};

constexpr int kRefusalSide = 8;
constexpr int kRefusalBorder = 1;

TEST_P(TexturePackerRefusal, TheRefusedPictureIsLeftAsItWas) {
  TexturePacker packer({.pageSide = kRefusalSide, .border = kRefusalBorder});
  std::shared_ptr<Texture2D> keptPage;
  std::shared_ptr<Texture2D> refused = GetParam().make(packer, keptPage);
  const std::shared_ptr<Texture2D> pageBefore = refused ? refused->page() : nullptr;
  const bool droppedBefore = refused && refused->pixelsDropped();
  const std::vector<std::uint8_t> pixelsBefore = refused ? refused->image().rgba : std::vector<std::uint8_t>{};

  const int countBefore = packer.pictureCount();
  EXPECT_FALSE(packer.Add(refused));
  EXPECT_EQ(packer.pictureCount(), countBefore);
  if (refused) {
    EXPECT_EQ(refused->page(), pageBefore);
    EXPECT_EQ(refused->pixelsDropped(), droppedBefore);
    EXPECT_EQ(refused->image().rgba, pixelsBefore);
  }

  // A welcome picture beside it, so that Finish really makes a page.
  Member companion = MakeMember(1, 1, 200);
  ASSERT_TRUE(packer.Add(companion.picture));
  const std::uint64_t placementsBefore = Texture2D::pagePlacements();
  const std::vector<std::shared_ptr<Texture2D>> pages = packer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texture2D::pagePlacements(), placementsBefore + static_cast<std::uint64_t>(countBefore) + 1);
  if (GetParam().takenBefore) {
    const Member taken{refused, PixelImage{refused->width(), refused->height(), pixelsBefore}};
    ExpectPage(pages[0], {&taken, &companion}, kRefusalBorder, kRefusalSide);
  } else {
    ExpectPage(pages[0], {&companion}, kRefusalBorder, kRefusalSide);
  }
  if (!refused) return;
  // Placed once, from the time it was taken, or not at all.
  EXPECT_EQ(refused->page(), GetParam().takenBefore ? pages[0] : pageBefore);
  EXPECT_EQ(refused->pixelsDropped(), droppedBefore);
  EXPECT_EQ(refused->image().rgba, pixelsBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TexturePackerRefusal,
    ::testing::Values(
        RefusalCase{"null", [](TexturePacker&, std::shared_ptr<Texture2D>&) { return std::shared_ptr<Texture2D>(); }},
        RefusalCase{"no pixels at all",
                    [](TexturePacker&, std::shared_ptr<Texture2D>&) { return Texture2D::Create(0, 0); }},
        RefusalCase{"a render target",
                    [](TexturePacker&, std::shared_ptr<Texture2D>&) { return Texture2D::WrapRenderTarget(7, 4, 4); }},
        RefusalCase{"pixels dropped once drawn",
                    [](TexturePacker&, std::shared_ptr<Texture2D>&) {
                      static NullRenderer renderer;
                      auto picture = MakeMember(3, 3, 1).picture;
                      picture->MarkNoLongerReadable();
                      EXPECT_NE(picture->GetHandle(renderer), 0u);
                      EXPECT_TRUE(picture->pixelsDropped());
                      return picture;
                    }},
        RefusalCase{"already in a page",
                    [](TexturePacker&, std::shared_ptr<Texture2D>& keptPage) {
                      auto picture = MakeMember(3, 3, 1).picture;
                      TexturePacker other({.pageSide = kRefusalSide, .border = kRefusalBorder});
                      EXPECT_TRUE(other.Add(picture));
                      keptPage = other.Finish().at(0);
                      EXPECT_EQ(picture->page(), keptPage);
                      return picture;
                    }},
        RefusalCase{"another filter",
                    [](TexturePacker&, std::shared_ptr<Texture2D>&) {
                      return MakeMember(3, 3, 1, TextureFilter::Nearest).picture;
                    }},
        RefusalCase{"too wide with its frame",
                    [](TexturePacker&, std::shared_ptr<Texture2D>&) {
                      return MakeMember(kRefusalSide - 2 * kRefusalBorder + 1, 1, 1).picture;
                    }},
        RefusalCase{"too tall with its frame",
                    [](TexturePacker&, std::shared_ptr<Texture2D>&) {
                      return MakeMember(1, kRefusalSide - 2 * kRefusalBorder + 1, 1).picture;
                    }},
        RefusalCase{"added twice",
                    [](TexturePacker& packer, std::shared_ptr<Texture2D>&) {
                      auto picture = MakeMember(3, 3, 1).picture;
                      EXPECT_TRUE(packer.Add(picture));
                      return picture;
                    },
                    true}),
    [](const ::testing::TestParamInfo<RefusalCase>& testInfo) {
      std::string name = testInfo.param.what;
      std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
      return name;
    });

TEST(TexturePackerRefusals, APictureExactlyAsLargeAsThePageWithItsFrameIsTaken) {
  TexturePacker packer({.pageSide = kRefusalSide, .border = kRefusalBorder});
  Member member = MakeMember(kRefusalSide - 2 * kRefusalBorder, kRefusalSide - 2 * kRefusalBorder, 1);
  ASSERT_TRUE(packer.Add(member.picture));
  const auto pages = packer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  ExpectPage(pages[0], {&member}, kRefusalBorder, kRefusalSide);
}

TEST(TexturePackerRefusals, APictureAddedTwiceIsPlacedOnce) {
  TexturePacker packer({.pageSide = 32, .border = 1});
  Member member = MakeMember(3, 3, 1);
  ASSERT_TRUE(packer.Add(member.picture));
  EXPECT_FALSE(packer.Add(member.picture));
  EXPECT_EQ(packer.pictureCount(), 1);
  const std::uint64_t placementsBefore = Texture2D::pagePlacements();
  const auto pages = packer.Finish();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(Texture2D::pagePlacements(), placementsBefore + 1);
  EXPECT_EQ(pages[0]->width(), 5);
  EXPECT_EQ(pages[0]->height(), 5);
}

// ---------------------------------------------------------------------------------------
// The pictures' own pixels

TEST(TexturePackerPixels, OnlyPicturesNoLongerReadableLetTheirPixelsGo) {
  TexturePacker packer({.pageSide = 64, .border = 2});
  Member readable = MakeMember(5, 4, 1);
  Member drawnOnly = MakeMember(3, 6, 2);
  drawnOnly.picture->MarkNoLongerReadable();
  // Never uploaded, so it still has its pixels and can be packed.
  ASSERT_FALSE(drawnOnly.picture->pixelsDropped());
  ASSERT_TRUE(packer.Add(readable.picture));
  ASSERT_TRUE(packer.Add(drawnOnly.picture));
  const auto pages = packer.Finish();
  ASSERT_EQ(pages.size(), 1u);

  EXPECT_TRUE(readable.picture->isReadable());
  EXPECT_FALSE(readable.picture->pixelsDropped());
  EXPECT_EQ(readable.picture->image().rgba, readable.original.rgba);
  EXPECT_EQ(readable.picture->GetPixel32(0, 3), (Color32{1, 0, 0, 1}));  // top-left, y from the bottom

  EXPECT_TRUE(drawnOnly.picture->pixelsDropped());
  EXPECT_TRUE(drawnOnly.picture->image().rgba.empty());
  // Its size stays, and the page has its pixels.
  EXPECT_EQ(drawnOnly.picture->width(), 3);
  EXPECT_EQ(drawnOnly.picture->height(), 6);
  ExpectPage(pages[0], {&readable, &drawnOnly}, 2, 64);
}

TEST(TexturePackerPixels, MarkingAPlacedPictureNoLongerReadableDropsItsPixelsAtOnce) {
  TexturePacker packer({.pageSide = 64, .border = 1});
  Member member = MakeMember(4, 4, 1);
  ASSERT_TRUE(packer.Add(member.picture));
  const auto pages = packer.Finish();
  ASSERT_FALSE(member.picture->pixelsDropped());
  member.picture->MarkNoLongerReadable();
  EXPECT_TRUE(member.picture->pixelsDropped());
  EXPECT_TRUE(member.picture->image().rgba.empty());
  EXPECT_EQ(member.picture->page(), pages.at(0));
  // A change can no longer come from it: the page stays as it was.
  member.picture->Apply();
  EXPECT_EQ(member.picture->page(), pages.at(0));
  ExpectPage(pages[0], {&member}, 1, 64);
}

// ---------------------------------------------------------------------------------------
// Apply on a packed picture

// The same picture with another mark: every pixel, edges included, changes.
std::vector<Color32> Remarked(const Member& member, std::uint8_t mark) {
  const PixelImage image = Pattern(member.original.width, member.original.height, mark);
  std::vector<Color32> colors;
  // SetPixels32 takes rows from the bottom up.
  for (int row = image.height - 1; row >= 0; --row) {
    for (int x = 0; x < image.width; ++x) {
      const std::vector<std::uint8_t> pixel = PixelAt(image, x, row);
      colors.push_back({pixel[0], pixel[1], pixel[2], pixel[3]});
    }
  }
  return colors;
}

class PackedPictureApply : public ::testing::Test {
 protected:
  void SetUp() override {
    TexturePacker packer({.pageSide = 64, .border = kBorder, .name = "page"});
    ASSERT_TRUE(packer.Add(changed_.picture));
    ASSERT_TRUE(packer.Add(neighbour_.picture));
    const auto pages = packer.Finish();
    ASSERT_EQ(pages.size(), 1u);
    page_ = pages[0];
  }

  // Gives the changed picture new pixels everywhere and publishes them.
  void ChangeAndApply() {
    changed_.picture->SetPixels32(Remarked(changed_, 77));
    changed_.original = Pattern(changed_.original.width, changed_.original.height, 77);
    changed_.picture->Apply();
  }

  static constexpr int kBorder = 2;
  Member changed_ = MakeMember(5, 3, 1);
  Member neighbour_ = MakeMember(4, 6, 2);
  std::shared_ptr<Texture2D> page_;
  NullRenderer renderer_;
};

TEST_F(PackedPictureApply, TheChangeReachesThePageAndItsFrameAndThenTheRenderersCopy) {
  const TextureHandle handle = page_->GetHandle(renderer_);
  ASSERT_NE(handle, 0u);
  const std::vector<std::uint8_t> uploadedBefore = renderer_.TextureImage(handle)->rgba;
  const std::uint64_t placementsBefore = Texture2D::pagePlacements();

  ChangeAndApply();
  EXPECT_EQ(changed_.picture->page(), page_);
  EXPECT_EQ(Texture2D::pagePlacements(), placementsBefore);
  ExpectPage(page_, {&changed_, &neighbour_}, kBorder, 64);
  // Not drawn yet: the renderer still has the old page.
  EXPECT_EQ(renderer_.TextureImage(handle)->rgba, uploadedBefore);

  EXPECT_EQ(page_->GetHandle(renderer_), handle);
  ASSERT_NE(renderer_.TextureImage(handle), nullptr);
  EXPECT_EQ(renderer_.TextureImage(handle)->rgba, page_->image().rgba);
  EXPECT_NE(renderer_.TextureImage(handle)->rgba, uploadedBefore);
}

TEST_F(PackedPictureApply, APageNoLongerReadableButNotYetDrawnStillTakesTheChange) {
  page_->MarkNoLongerReadable();
  ASSERT_FALSE(page_->pixelsDropped());
  ChangeAndApply();
  EXPECT_EQ(changed_.picture->page(), page_);
  ExpectPage(page_, {&changed_, &neighbour_}, kBorder, 64);
  const std::vector<std::uint8_t> pagePixels = page_->image().rgba;

  const TextureHandle handle = page_->GetHandle(renderer_);
  ASSERT_NE(handle, 0u);
  EXPECT_TRUE(page_->pixelsDropped());
  EXPECT_EQ(renderer_.TextureImage(handle)->rgba, pagePixels);
}

TEST_F(PackedPictureApply, OnceThePagesPixelsAreGoneAChangedPictureLeavesItAndIsDrawnAlone) {
  page_->MarkNoLongerReadable();
  const TextureHandle pageHandle = page_->GetHandle(renderer_);
  ASSERT_NE(pageHandle, 0u);
  ASSERT_TRUE(page_->pixelsDropped());
  const std::vector<std::uint8_t> pageUploaded = renderer_.TextureImage(pageHandle)->rgba;
  const std::uint64_t placementsBefore = Texture2D::pagePlacements();

  ChangeAndApply();
  EXPECT_EQ(changed_.picture->page(), nullptr);
  EXPECT_EQ(Texture2D::pagePlacements(), placementsBefore + 1);
  EXPECT_EQ(neighbour_.picture->page(), page_);

  const TextureHandle own = changed_.picture->GetHandle(renderer_);
  ASSERT_NE(own, 0u);
  EXPECT_NE(own, pageHandle);
  ASSERT_NE(renderer_.TextureImage(own), nullptr);
  EXPECT_EQ(renderer_.TextureImage(own)->width, 5);
  EXPECT_EQ(renderer_.TextureImage(own)->height, 3);
  EXPECT_EQ(renderer_.TextureImage(own)->rgba, changed_.original.rgba);
  // The page's copy is what it was.
  EXPECT_EQ(renderer_.TextureImage(pageHandle)->rgba, pageUploaded);

  // Out of the page now: further changes are its own and count no placement.
  changed_.picture->Apply();
  EXPECT_EQ(Texture2D::pagePlacements(), placementsBefore + 1);
}

// ---------------------------------------------------------------------------------------
// What the frame is for: a renderer that filters linearly, magnified, samples the outermost
// half texel of the picture from both sides of its edge. A texture of its own clamps there to
// the edge pixel; in a page it reads whatever lies next to it. This is GL's bilinear rule (texel
// centres at half texels, clamp to the edge) applied to the page and to the picture alone.

struct Sample {
  float rgba[4];
};

// u, v in 0..1 from the image's top-left, as renderers take them.
Sample Bilinear(const PixelImage& image, float u, float v) {
  const float tx = u * static_cast<float>(image.width) - 0.5f;
  const float ty = v * static_cast<float>(image.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(tx));
  const int y0 = static_cast<int>(std::floor(ty));
  const float fx = tx - static_cast<float>(x0);
  const float fy = ty - static_cast<float>(y0);
  Sample out{};
  for (int dy = 0; dy <= 1; ++dy) {
    for (int dx = 0; dx <= 1; ++dx) {
      const int x = std::clamp(x0 + dx, 0, image.width - 1);
      const int row = std::clamp(y0 + dy, 0, image.height - 1);
      const float weight = (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy);
      const std::vector<std::uint8_t> pixel = PixelAt(image, x, row);
      for (int c = 0; c < 4; ++c) out.rgba[c] += weight * static_cast<float>(pixel[c]);
    }
  }
  return out;
}

Member MagentaMember(int width, int height) {
  PixelImage image{width, height, {}};
  for (int i = 0; i < width * height; ++i) image.rgba.insert(image.rgba.end(), {255, 0, 255, 255});
  return {Texture2D::FromImage(image), image};
}

// The largest difference, over a grid of uvs reaching the picture's edges and corners, between
// sampling the picture alone and sampling it in its page (uvs mapped as the UI maps them).
float WorstLinearDifference(int border) {
  TexturePacker packer({.pageSide = 3 * (6 + 2 * border), .border = border});
  std::vector<Member> members;
  for (int i = 0; i < 9; ++i) {
    members.push_back(i == 4 ? MakeMember(6, 6, 1) : MagentaMember(6, 6));
    EXPECT_TRUE(packer.Add(members.back().picture));
  }
  const auto pages = packer.Finish();
  EXPECT_EQ(pages.size(), 1u);
  if (pages.size() != 1) return 1e9f;
  const Member& picture = members[4];
  const Rect& place = picture.picture->pageRect();
  float worst = 0;
  constexpr int kSteps = 48;  // eight samples a texel: magnified eight times
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const float u = static_cast<float>(i) / kSteps;
      const float v = static_cast<float>(j) / kSteps;  // from the top
      const Sample own = Bilinear(picture.original, u, v);
      const float pageU = place.x + u * place.width;
      const float pageV = place.y + (1 - v) * place.height;  // pageRect counts from the bottom
      const Sample inPage = Bilinear(pages[0]->image(), pageU, 1 - pageV);
      for (int c = 0; c < 4; ++c) worst = std::max(worst, std::fabs(own.rgba[c] - inPage.rgba[c]));
    }
  }
  return worst;
}

TEST(TexturePackerFrame, LinearSamplingAtTheEdgesReadsTheFrameNotTheNeighbours) {
  // Without a frame, at the very edge the neighbour is half of what is seen.
  EXPECT_GT(WorstLinearDifference(0), 100.0f);
  // A frame of one already holds the half texel; only float rounding of the uvs remains.
  EXPECT_LT(WorstLinearDifference(1), 0.05f);
  EXPECT_LT(WorstLinearDifference(2), 0.05f);
}

// ---------------------------------------------------------------------------------------
// CopyWithBorder on its own: what falls outside the target is left out.

TEST(TexturePackerCopyWithBorder, AFrameCutByTheTargetsEdgeWritesOnlyInsideAndOnlyTheFrame) {
  const PixelImage from = Pattern(3, 2, 9);
  PixelImage to{6, 5, std::vector<std::uint8_t>(6 * 5 * 4, 0)};
  // Top-left at (3, 0) with a frame of 2: the frame's top rows and right columns fall off the
  // target; column 0 and row 4 lie beyond the frame.
  TexturePacker::CopyWithBorder(from, to, 3, 0, 2);
  for (int row = 0; row < 5; ++row) {
    for (int x = 0; x < 6; ++x) {
      const bool inFrame = x >= 1 && row <= 3;
      const std::vector<std::uint8_t> expected =
          inFrame ? PixelAt(from, std::clamp(x - 3, 0, 2), std::clamp(row, 0, 1)) : std::vector<std::uint8_t>(4, 0);
      EXPECT_EQ(PixelAt(to, x, row), expected) << x << ", row " << row;
    }
  }
}

}  // namespace
}  // namespace engine
