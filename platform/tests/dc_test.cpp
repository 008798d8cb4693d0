// Device contexts: block copies with copy, AND and OR; lines without their end point; pens of
// two pixels; rectangles; text at its top-left point.

#include <QFontMetrics>
#include <QImage>
#include <gtest/gtest.h>

#include "platform/dc.h"

namespace {

using wl::Rgb;

// Each column pairs a destination with a source so that the three operations differ. In column 1,
// green AND magenta gives black and green OR magenta gives white; in column 2, a white source
// keeps (200, 100, 50) under AND and turns it white under OR.
TEST(BlockCopy, CombinesPixelsByCopyAndAndOr) {
    wl::Bitmap dst(4, 1), src(4, 1);
    wl::MemoryDC d(dst), s(src);
    const wl::Color before[] = {Rgb(255, 255, 255), Rgb(0, 255, 0), Rgb(200, 100, 50), Rgb(0, 0, 0)};
    const wl::Color source[] = {Rgb(0, 0, 0), Rgb(255, 0, 255), Rgb(255, 255, 255), Rgb(1, 2, 3)};
    struct Case {
        wl::Rop rop;
        wl::Color expected[4];
    };
    const Case cases[] = {
        {wl::Rop::SrcCopy, {source[0], source[1], source[2], source[3]}},
        {wl::Rop::SrcAnd, {Rgb(0, 0, 0), Rgb(0, 0, 0), Rgb(200, 100, 50), Rgb(0, 0, 0)}},
        {wl::Rop::SrcPaint, {Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(255, 255, 255), Rgb(1, 2, 3)}},
    };
    for (const Case& c : cases) {
        // The copy overwrites the destination, so both rows are set afresh for each operation.
        for (int x = 0; x < 4; ++x) {
            d.SetPixel(x, 0, before[x]);
            s.SetPixel(x, 0, source[x]);
        }
        d.BitBlt(0, 0, 4, 1, s, 0, 0, c.rop);
        for (int x = 0; x < 4; ++x) EXPECT_EQ(d.GetPixel(x, 0), c.expected[x]) << int(c.rop) << " x=" << x;
    }
}

TEST(BlockCopy, MaskThenPictureLeavesTheBackgroundAroundTheShape) {
    // The transparent-drawing idiom: AND with a black-on-white mask, then OR the picture on black.
    wl::Bitmap cell(3, 1), mask(3, 1), picture(3, 1);
    wl::MemoryDC c(cell), m(mask), p(picture);
    // Pixels 0 and 2 meet white in the mask and keep their cyan. Pixel 1 meets black, becomes (0,
    // 0, 0), and the OR then puts pure red there. Without the AND first, red over cyan would come
    // out white.
    for (int x = 0; x < 3; ++x) c.SetPixel(x, 0, Rgb(0, 255, 255));
    m.SetPixel(0, 0, Rgb(255, 255, 255));
    m.SetPixel(1, 0, Rgb(0, 0, 0));
    m.SetPixel(2, 0, Rgb(255, 255, 255));
    // Only the middle pixel is set: the test relies on a new bitmap being black, since OR with
    // black leaves the surroundings as they are.
    p.SetPixel(1, 0, Rgb(255, 0, 0));
    c.BitBlt(0, 0, 3, 1, m, 0, 0, wl::Rop::SrcAnd);
    c.BitBlt(0, 0, 3, 1, p, 0, 0, wl::Rop::SrcPaint);
    EXPECT_EQ(c.GetPixel(0, 0), Rgb(0, 255, 255));
    EXPECT_EQ(c.GetPixel(1, 0), Rgb(255, 0, 0));
    EXPECT_EQ(c.GetPixel(2, 0), Rgb(0, 255, 255));
}

TEST(BlockCopy, APictureKeptAsIndicesCopiesAsItsThirtyTwoBitFormAndTurnsIntoItWhenDrawnOn) {
    // Six pixels over a table of three colours, one index past its end.
    QImage stored(6, 2, QImage::Format_Indexed8);
    stored.setColorTable({qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)});
    // The last index, 5, lies past the three-entry table. Both bitmaps below must agree on the
    // colour it stands for.
    const uchar indices[2][6] = {{0, 1, 2, 1, 0, 2}, {2, 2, 1, 0, 1, 5}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) stored.scanLine(y)[x] = indices[y][x];
    // The same picture twice: one keeps its indices, the other is built the default way and serves
    // as the reference for every comparison.
    wl::Bitmap kept(stored, wl::Bitmap::Pixels::AsStored), device(stored);
    ASSERT_EQ(kept.Image().format(), QImage::Format_Indexed8);
    for (wl::Rop rop : {wl::Rop::SrcCopy, wl::Rop::SrcAnd, wl::Rop::SrcPaint}) {
        wl::Bitmap fromKept(8, 3), fromDevice(8, 3);
        // A background that is neither black nor white lets AND and OR each leave a trace of the
        // old pixels.
        for (wl::Bitmap* b : {&fromKept, &fromDevice}) b->Image().fill(qRgb(200, 100, 50));
        {
            wl::MemoryDC d1(fromKept), d2(fromDevice), s1(kept), s2(device);
            d1.BitBlt(1, 1, 6, 2, s1, 0, 0, rop);
            d2.BitBlt(1, 1, 6, 2, s2, 0, 0, rop);
            // Clipped at the source's edge, from inside it.
            d1.BitBlt(0, 0, 9, 1, s1, 2, 1, rop);
            // Starting at column 2 of a row six wide, the request for nine pixels can supply four:
            // indices 1, 0, 1 and 5, so the index past the table is read here as well.
            d2.BitBlt(0, 0, 9, 1, s2, 2, 1, rop);
        }
        EXPECT_EQ(fromKept.Image(), fromDevice.Image()) << int(rop);
    }
    EXPECT_EQ(kept.Image().format(), QImage::Format_Indexed8);  // copying from it changed nothing
    wl::MemoryDC k(kept);
    EXPECT_EQ(k.GetPixel(0, 0), Rgb(10, 20, 30));
    // Reading a pixel above went through the colour table. A write may need a colour the table
    // lacks, so this is the point where the bitmap gives up its indices.
    k.SetPixel(3, 0, Rgb(1, 2, 3));
    EXPECT_EQ(kept.Image().format(), QImage::Format_RGB32);
    // QImage shares its data until one copy is written to, so setting the pixel in this copy
    // leaves the reference bitmap unchanged.
    QImage want = device.Image();
    want.setPixel(3, 0, qRgb(1, 2, 3));
    EXPECT_EQ(kept.Image(), want);
}

TEST(BlockCopy, ClipsAtBothEdges) {
    wl::Bitmap dst(10, 10), src(4, 4);
    wl::MemoryDC d(dst), s(src);
    s.FillRect({0, 0, 4, 4}, wl::Brush{Rgb(9, 9, 9)});
    // The block would cover columns 8 to 11 and rows -2 to 1. What remains inside the 10 by 10
    // bitmap is columns 8 and 9 of rows 0 and 1; the last two checks look just below and just left
    // of that.
    d.BitBlt(8, -2, 4, 4, s, 0, 0);
    EXPECT_EQ(d.GetPixel(8, 0), Rgb(9, 9, 9));
    EXPECT_EQ(d.GetPixel(9, 1), Rgb(9, 9, 9));
    EXPECT_EQ(d.GetPixel(9, 2), Rgb(0, 0, 0));
    EXPECT_EQ(d.GetPixel(7, 0), Rgb(0, 0, 0));
}

TEST(Lines, EndPointIsNotDrawnAndDotsSkipEveryOtherPixel) {
    wl::Bitmap b(20, 5);
    wl::MemoryDC dc(b);
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 1, Rgb(255, 255, 255)});
    dc.MoveTo(2, 1);
    dc.LineTo(10, 1);
    EXPECT_EQ(dc.GetPixel(2, 1), Rgb(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(9, 1), Rgb(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(10, 1), Rgb(0, 0, 0));
    dc.SelectPen(wl::Pen{wl::PenStyle::Dot, 1, Rgb(255, 255, 255)});
    dc.MoveTo(0, 3);
    dc.LineTo(6, 3);
    // Pixels 0, 2 and 4 are lit. Pixel 6 is even too and would be lit if the end point were drawn,
    // so this loop checks both rules.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(dc.GetPixel(x, 3), x % 2 == 0 && x < 6 ? Rgb(255, 255, 255) : Rgb(0, 0, 0)) << x;
}

TEST(Lines, TwoPixelPenCoversTwoRows) {
    wl::Bitmap b(20, 10);
    wl::MemoryDC dc(b);
    dc.SelectPen(wl::Pen{wl::PenStyle::Solid, 2, Rgb(128, 128, 128)});
    dc.MoveTo(2, 5);
    dc.LineTo(12, 5);
    int rows = 0;
    // Counts matching rows in a column well away from the line's ends, without fixing which side
    // of row 5 the second row falls on.
    for (int y = 0; y < 10; ++y) rows += dc.GetPixel(6, y) == Rgb(128, 128, 128);
    EXPECT_EQ(rows, 2);
}

TEST(Rectangles, OutlineWithThePenAndFillWithTheBrush) {
    wl::Bitmap b(10, 10);
    wl::MemoryDC dc(b);
    dc.Rectangle(2, 2, 6, 7);  // default pen black, brush white
    EXPECT_EQ(dc.GetPixel(2, 2), Rgb(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(5, 6), Rgb(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(3, 3), Rgb(255, 255, 255));
    EXPECT_EQ(dc.GetPixel(6, 3), Rgb(0, 0, 0));  // right edge is exclusive: background
    // On a background that is neither the pen's black nor the brush's white, the excluded edges
    // show: the rectangle fills columns 2 to 5 and rows 2 to 6, leaving column 6 and row 7
    // untouched.
    dc.FillRect({0, 0, 10, 10}, wl::Brush{Rgb(10, 20, 30)});
    dc.Rectangle(2, 2, 6, 7);
    EXPECT_EQ(dc.GetPixel(6, 3), Rgb(10, 20, 30));
    EXPECT_EQ(dc.GetPixel(2, 7), Rgb(10, 20, 30));
}

TEST(Text, TopLeftPointAndOpaqueBackground) {
    wl::Bitmap b(200, 40);
    wl::MemoryDC dc(b);
    dc.FillRect({0, 0, 200, 40}, wl::Brush{Rgb(192, 192, 192)});
    wl::FontRequest request;
    request.face = "Arial";
    request.height = 15;
    const wl::Font font(request);
    dc.SelectFont(&font);
    dc.SetTextColor(Rgb(0, 0, 0));
    dc.SetBkColor(Rgb(255, 255, 255));
    dc.SetBkMode(wl::BkMode::Opaque);
    dc.TextOut(10, 10, "HI");
    const wl::Size ext = dc.GetTextExtent("HI");
    EXPECT_LE(ext.cy, 15);
    EXPECT_GT(ext.cx, 8);
    // The top starts at 99, below the bitmap's last row, so text that drew nothing would fail the
    // checks. Only pixels exactly in the text colour count; those blended with the background do
    // not.
    int top = 99, black = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (dc.GetPixel(x, y) == Rgb(0, 0, 0)) { top = std::min(top, y); ++black; }
    EXPECT_GT(black, 10);
    EXPECT_GE(top, 10);      // nothing above the top-left point
    EXPECT_LE(top, 14);
    EXPECT_EQ(dc.GetPixel(10, 10), Rgb(255, 255, 255));  // opaque background box
    EXPECT_EQ(dc.GetPixel(9, 10), Rgb(192, 192, 192));
    // Transparent text leaves the background alone.
    dc.SetBkMode(wl::BkMode::Transparent);
    // Drawn well to the right of the first text, so that its white box cannot reach the pixel
    // checked next.
    dc.TextOut(100, 10, "HI");
    EXPECT_EQ(dc.GetPixel(100, 10), Rgb(192, 192, 192));
}

TEST(Fonts, ClassicFacesMapToInstalledMetricCompatibleFaces) {
    EXPECT_EQ(wl::Font::MapFace("Arial", 0x50), "Liberation Sans");
    EXPECT_EQ(wl::Font::MapFace("small fonts", 0x50), "Liberation Sans");
    EXPECT_EQ(wl::Font::MapFace("MS Sans Serif", 0), "Liberation Sans");
    // A positive height is the cell height: ascent plus descent never exceed it.
    for (int h : {9, 11, 14, 15, 22, 35}) {
        wl::FontRequest request;
        request.face = "Arial";
        request.height = h;
        const wl::Font f(request);
        QFontMetrics fm(f.Qt());
        EXPECT_LE(fm.ascent() + fm.descent(), h) << h;
        // The lower bound keeps a font that is far too small from passing: for a height of 15,
        // ascent plus descent must be 13 to 15.
        EXPECT_GE(fm.ascent() + fm.descent(), h - 2) << h;
    }
}

}  // namespace
