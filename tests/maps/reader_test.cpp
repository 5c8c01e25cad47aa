// The items of the map list and map files: numbers, texts and rest-of-line items that run on
// across line ends.
#include <gtest/gtest.h>

#include "maps/reader.h"

namespace vantro {
namespace {

using Item = MapTextReader::Item;

TEST(MapTextReaderTest, RestOfLineAfterACommaIsTheLineAfterALineEndTheNextLine) {
  MapTextReader r("39.5, Latitude\r\n76.5\r\nwhole next line\r\n96 ,  after blanks\r\n");
  float v = 0;
  ASSERT_EQ(r.Number(v), Item::kOk);
  EXPECT_FLOAT_EQ(v, 39.5f);
  EXPECT_EQ(r.RestOfLine(), " Latitude");
  ASSERT_EQ(r.Number(v), Item::kOk);
  EXPECT_FLOAT_EQ(v, 76.5f);
  EXPECT_EQ(r.RestOfLine(), "whole next line");
  ASSERT_EQ(r.Number(v), Item::kOk);
  EXPECT_FLOAT_EQ(v, 96);
  EXPECT_EQ(r.RestOfLine(), "  after blanks");
  EXPECT_TRUE(r.AtEnd());
}

TEST(MapTextReaderTest, NumbersRunOnAcrossLineEndsAndBlanks) {
  // Any line-end convention; blanks separate numbers as commas do; ",," gives 0.
  MapTextReader r("  1,2\r\n\r\n3\n4\r5 6,,-7.25  \r\n+8e1");
  const float expected[] = {1, 2, 3, 4, 5, 6, 0, -7.25f, 80};
  for (float e : expected) {
    float v = -99;
    ASSERT_EQ(r.Number(v), Item::kOk) << e;
    EXPECT_FLOAT_EQ(v, e);
  }
  float v = 0;
  EXPECT_EQ(r.Number(v), Item::kEnd);
}

TEST(MapTextReaderTest, TextItems) {
  struct Case {
    const char* text;
    const char* item;  // as stored in 12 characters
    const char* rest;  // what a number item reads next, as text
  } cases[] = {
      {"USA.MAP, 39", "USA.MAP     ", "39"},
      {"   spaced , 1", "spaced      ", "1"},
      {"\"quoted, with comma\" , 2", "quoted, with", "2"},
      {"AVERYLONGMAPNAME.MAP,3", "AVERYLONGMAP", "3"},
      {"\r\n\r\nafter blank lines,4", "after blank ", "4"},
      {"NAME\r\n5", "NAME        ", "5"},
  };
  for (const Case& c : cases) {
    MapTextReader r(c.text);
    std::string item;
    ASSERT_TRUE(r.Text(item, 12)) << c.text;
    EXPECT_EQ(item, c.item) << c.text;
    float v = 0;
    ASSERT_EQ(r.Number(v), Item::kOk) << c.text;
    EXPECT_EQ(v, std::stof(c.rest)) << c.text;
  }
}

TEST(MapTextReaderTest, BadNumbersMissingItemsAndTheEndOfFileMark) {
  MapTextReader bad("12abc, 5");
  float v = 0;
  EXPECT_EQ(bad.Number(v), Item::kBad);

  MapTextReader overflow("1e60");
  EXPECT_EQ(overflow.Number(v), Item::kBad);

  // Ctrl-Z ends the text: what follows it is never read.
  MapTextReader dos(
      "7\r\n\x1a"
      "8\r\n");
  ASSERT_EQ(dos.Number(v), Item::kOk);
  EXPECT_FLOAT_EQ(v, 7);
  EXPECT_EQ(dos.Number(v), Item::kEnd);
  EXPECT_TRUE(dos.OnlySpaceLeft());

  MapTextReader blank("  \r\n \r\n");
  std::string text;
  EXPECT_TRUE(blank.OnlySpaceLeft());
  EXPECT_FALSE(blank.Text(text, 12));
}

}  // namespace
}  // namespace vantro
