/*
 * Parses small XML texts and checks what the tree hands out: elements by name or path, child
 * nodes, attributes, parents, and text turned into UTF-8. Most of the tree tests share kSkin,
 * which mixes comments, a processing instruction, nested sections, names that differ only in case
 * and a namespace prefix. The names helper flattens a node list into strings, so that one
 * comparison covers count, order and kind. The remaining tests cover input that fails to parse and
 * loading from a file.
 */
#include "platform/xml/Xml.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

using plat::xml::Document;
using plat::xml::Node;

namespace {

// Elements give their name without prefix, text nodes their text behind a "#", so a text node "B"
// cannot pass for an element B.
std::vector<std::string> names(const std::vector<Node>& nodes) {
  std::vector<std::string> out;
  for (const auto& n : nodes) out.emplace_back(n.isElement() ? std::string(n.baseName()) : "#" + std::string(n.text()));
  return out;
}

const char* kSkin = R"(<?xml version="1.0"?>
<ROOT>
  <!-- a comment between sections -->
  <?processing instruction?>
  <BITMAP>
    <PLAY SUBTYP="x"><SOURCEPOSITION LEFT="1"/></PLAY>
    <!-- a comment among records -->
    <STOP/>
  </BITMAP>
  <DEFAULT>
    <BITMAP><DEFAULT/><SHADOW/></BITMAP>
  </DEFAULT>
  <bitmap><LOWER/></bitmap>
  <q:BUTTON xmlns:q="urn:q" q:NAME="n" b="2"/>
</ROOT>)";

}  // namespace

TEST(XmlDocument, ElementsByTagNameInDocumentOrderAndByPath) {
  Document doc;
  ASSERT_TRUE(doc.parse(kSkin));
  // A plain name finds the sections inside DEFAULT too; names match with case.
  const auto all = doc.getElementsByTagName("BITMAP");
  // The lower-case bitmap section is not among them; it would make three.
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(names(all[0].childNodes()), (std::vector<std::string>{"PLAY", "STOP"}));
  EXPECT_EQ(names(all[1].childNodes()), (std::vector<std::string>{"DEFAULT", "SHADOW"}));
  // The path asks for a BITMAP under a DEFAULT, which leaves out the section directly below ROOT.
  const auto inDefault = doc.getElementsByTagName("DEFAULT/BITMAP");
  ASSERT_EQ(inDefault.size(), 1u);
  EXPECT_EQ(names(inDefault[0].childNodes()), (std::vector<std::string>{"DEFAULT", "SHADOW"}));
  EXPECT_TRUE(doc.getElementsByTagName("DEFAULT/CURSOR").empty());
  EXPECT_EQ(doc.getElementsByTagName("bitmap").size(), 1u);
  EXPECT_EQ(doc.documentElement().baseName(), "ROOT");
}

TEST(XmlDocument, CommentsAndBlankTextAreNoChildNodes) {
  Document doc;
  ASSERT_TRUE(doc.parse(kSkin));
  EXPECT_EQ(names(doc.documentElement().childNodes()),
            (std::vector<std::string>{"BITMAP", "DEFAULT", "bitmap", "BUTTON"}));
  Document text;
  ASSERT_TRUE(text.parse("<A>  <B/> words <C/>\r\n</A>"));
  // The blanks before B and the line end after C make no nodes. Text with words in it does, and
  // loses its leading blank but keeps the trailing one.
  EXPECT_EQ(names(text.documentElement().childNodes()), (std::vector<std::string>{"B", "# words ", "C"}));
  EXPECT_EQ(names(text.documentElement().childElements()), (std::vector<std::string>{"B", "C"}));
}

TEST(XmlDocument, AttributesByExactNameAndInOrder) {
  Document doc;
  ASSERT_TRUE(doc.parse(kSkin));
  const Node play = doc.getElementsByTagName("PLAY").at(0);
  EXPECT_EQ(play.getAttribute("SUBTYP").value(), "x");
  EXPECT_FALSE(play.getAttribute("subtyp").has_value());
  EXPECT_EQ(play.parentNode().baseName(), "BITMAP");
  // The root element has no parent node, only an invalid one that can still be asked.
  EXPECT_FALSE(doc.documentElement().parentNode().valid());

  const Node button = doc.getElementsByTagName("q:BUTTON").at(0);
  EXPECT_EQ(button.baseName(), "BUTTON");
  const auto attrs = button.attributes();
  // The xmlns:q declaration counts as an attribute and takes index 0, so q:NAME is at 1, listed
  // without its prefix.
  ASSERT_EQ(attrs.size(), 3u);
  EXPECT_EQ(attrs[1].name, "NAME");
  EXPECT_EQ(attrs[1].value, "n");
  EXPECT_EQ(attrs[2].name, "b");
  // Below an element: descendants only, not the element itself.
  EXPECT_EQ(names(play.getElementsByTagName("SOURCEPOSITION")), (std::vector<std::string>{"SOURCEPOSITION"}));
  EXPECT_TRUE(play.getElementsByTagName("PLAY").empty());
}

TEST(XmlDocument, BrokenInputLeavesAnEmptyDocument) {
  // Nothing at all, crossed tags, text without an element, and an element left open. The A that
  // was begun must not be found afterwards.
  for (const char* bad : {"", "<A><B></A>", "just text", "<A>"}) {
    Document doc;
    EXPECT_FALSE(doc.parse(bad)) << bad;
    EXPECT_TRUE(doc.empty()) << bad;
    EXPECT_FALSE(doc.error().empty()) << bad;
    EXPECT_TRUE(doc.getElementsByTagName("A").empty()) << bad;
    EXPECT_FALSE(doc.documentElement().valid()) << bad;
  }
}

TEST(XmlDocument, DeclaredSingleByteEncodingBecomesUtf8) {
  Document doc;
  // "Grün" and "°" in Windows-1252 bytes.
  ASSERT_TRUE(doc.parse("<?xml version=\"1.0\" encoding=\"windows-1252\"?><A T=\"Gr\xFCn \xB0\"/>"));
  // One byte becomes two: FC turns into C3 BC, B0 into C2 B0.
  EXPECT_EQ(doc.documentElement().getAttribute("T").value(), "Gr\xC3\xBCn \xC2\xB0");
  Document utf8;
  ASSERT_TRUE(utf8.parse("<A T=\"Gr\xC3\xBCn\"/>"));
  EXPECT_EQ(utf8.documentElement().getAttribute("T").value(), "Gr\xC3\xBCn");
}

TEST(XmlDocument, LoadsAWindowsPathAndFailsCleanlyOnAMissingFile) {
  testsupport::TempDir dir;
  plat::files::setRoot(dir.path());
  dir.write("c/Skin/main.xml", "<SCENES><MAIN PATH=\"main1024.xml\"/></SCENES>");
  Document doc;
  ASSERT_TRUE(doc.load("c:\\skin\\MAIN.xml"));
  EXPECT_EQ(doc.getElementsByTagName("MAIN").at(0).getAttribute("PATH").value(), "main1024.xml");
  // The same document held a good tree until here; a failed load must clear it.
  EXPECT_FALSE(doc.load("C:\\Skin\\none.xml"));
  EXPECT_TRUE(doc.empty());
}
