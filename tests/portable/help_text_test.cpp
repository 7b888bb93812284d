// The help functions' text rules: page names for HTML Help and the popup text
// file, read from bytes that the sanitizers watch.
#include "portable/help_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "corvane/runtime.h"

using namespace cz;

namespace {

TEST(HelpPageName, ExtensionGoesBeforeTheAnchorUnlessThePageHasOne) {
  struct Case {
    const char* topic;
    const char* page;
  } cases[] = {
      {"intro", "intro.htm"},
      {"intro.htm", "intro.htm"},
      {"Intro.HTML", "Intro.HTML"},
      {"dir/page.Htm", "dir/page.Htm"},
      {"intro#usage", "intro.htm#usage"},
      {"intro.htm#usage", "intro.htm#usage"},
      {"intro#part.htm", "intro.htm#part.htm"},  // only the page part is tested
      {"#top", ".htm#top"},
      {"", ".htm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(help::withHtmExtension(c.topic), c.page) << c.topic;
    EXPECT_EQ(call("EXTHTM"_f, c.topic).str(), c.page) << c.topic;
  }
  EXPECT_EQ(call("EXTHTM"_f, 12).str(), "");
}

TEST(HelpPageName, StripAndCompiledHelpTestIgnoreCase) {
  EXPECT_EQ(call("STRIP_HTM"_f, "Page.HTM#x").str(), "Page");
  EXPECT_EQ(call("STRIP_HTM"_f, "a.html").str(), "a");
  EXPECT_EQ(call("STRIP_HTM"_f, "keyword").str(), "keyword");
  EXPECT_EQ(call("STRIP_HTM"_f, "").str(), "");
  EXPECT_TRUE(call("ISCHM"_f, "C:\\Help\\App.CHM").log());
  EXPECT_TRUE(call("ISCHM"_f, "app.chm::/popups.txt").log());
  EXPECT_FALSE(call("ISCHM"_f, "app.hlp").log());
  EXPECT_FALSE(call("ISCHM"_f, "chm").log());
  EXPECT_FALSE(call("ISCHM"_f, Item()).log());
}

TEST(HelpPopupFile, TopicTextIsTheLineAfterItsHeader) {
  const std::string file =
      ".Topic 1\r\nFirst text\r\n"
      ".Topic 10\r\nTenth text\r\n"
      ".topic 2\r\nSecond, lower case\r\n"
      ".Topic 2\r\nSecond, capital\r\n"
      "x.Topic 3\r\nnot a header line\r\n"
      ".Topic 4\r\n\r\n"
      ".Topic 5\r\nLast, no line end";
  struct Case {
    const char* id;
    std::optional<std::string> text;
  } cases[] = {
      {"1", "First text"},        {"10", "Tenth text"},
      {"2", "Second, capital"},  // ".Topic" is looked for first
      {"3", std::nullopt},        {"4", ""},
      {"5", "Last, no line end"}, {"6", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(help::popupText(file, c.id), c.text) << c.id;
  EXPECT_EQ(help::popupText(".topic 7\r\nonly lower\r\n", "7"), "only lower");
}

TEST(HelpPopupFile, BadFilesHaveNoTopic) {
  const char* files[] = {
      "",
      ".Topic 1",                 // no CR LF after the header
      ".Topic 1\n unix lines\n",  // LF alone ends no header
      ".Topic 1\r",               // cut inside the line end
      "\r\n\r\n\r\n",
      ".Topic 12\r\nother topic\r\n",
  };
  for (const char* file : files) EXPECT_EQ(help::popupText(file, "1"), std::nullopt) << file;
  // A header that ends the file has an empty text.
  EXPECT_EQ(help::popupText("x\r\n.Topic 1\r\n", "1"), "");
  // Bytes past a zero are read like any other.
  EXPECT_EQ(help::popupText(std::string(".Topic 1\r\na\0b\r\n", 15), "1"), std::string("a\0b", 3));
}

}  // namespace
