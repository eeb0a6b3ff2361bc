/*
 * Parses property lists from XML text and checks the resulting value tree, then checks the error
 * text for malformed input. parsePlist fills a root value, and the lookups start from there: by
 * key in a dict, by position in an array, each typed getter taking a fallback for misses and wrong
 * kinds.
 */
#include "engine/platform/plist.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Type = eng::PlistValue::Type;

TEST(PlistTest, ReadsEveryKindOfValueInFileOrder) {
    const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <key>name</key><string>spark</string>
    <key>rate</key><real>12.5</real>
    <key>count</key><integer>-3</integer>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>sizes</key><array><integer>1</integer><string>2</string></array>
    <key>inner</key><dict><key>empty</key><string></string></dict>
    <key>stamp</key><date>2020-01-01T00:00:00Z</date>
</dict>
</plist>)";
    eng::PlistValue root;
    std::string error;
    ASSERT_TRUE(eng::parsePlist(xml, &root, &error)) << error;
    ASSERT_TRUE(root.isDict());
    // Keys keep the order of the file; sorted, "count" would come first.
    EXPECT_EQ(root.keys(), std::vector<std::string>(
                               {"name", "rate", "count", "on", "off", "sizes", "inner", "stamp"}));
    EXPECT_EQ(root.textFor("name"), "spark");
    EXPECT_EQ(root.find("rate")->type(), Type::kReal);
    EXPECT_DOUBLE_EQ(root.numberFor("rate", 0), 12.5);
    EXPECT_DOUBLE_EQ(root.numberFor("count", 0), -3);
    EXPECT_TRUE(root.boolFor("on", false));
    EXPECT_FALSE(root.boolFor("off", true));
    // Conversions go one way: true counts as 1 and the string "2" as 2, but the real 12.5 is not
    // given as text and "spark" is not a number, so those getters return their fallback.
    EXPECT_DOUBLE_EQ(root.numberFor("on", 0), 1);
    EXPECT_EQ(root.textFor("stamp"), "2020-01-01T00:00:00Z");

    const eng::PlistValue* sizes = root.find("sizes");
    // An ASSERT, because the lines below dereference the pointer, and find gives null for a
    // missing key.
    ASSERT_TRUE(sizes && sizes->isArray());
    ASSERT_EQ(sizes->items().size(), 2u);
    EXPECT_DOUBLE_EQ(sizes->items()[1].toNumber(0), 2) << "a number written as a string";

    const eng::PlistValue* inner = root.find("inner");
    ASSERT_TRUE(inner && inner->isDict());
    EXPECT_EQ(inner->textFor("empty", "fallback"), "");

    // Misses and values of the wrong kind give the fallback.
    EXPECT_EQ(root.find("absent"), nullptr);
    EXPECT_DOUBLE_EQ(root.numberFor("absent", 7), 7);
    EXPECT_DOUBLE_EQ(root.numberFor("name", 7), 7);
    EXPECT_TRUE(root.boolFor("name", true));
    EXPECT_EQ(root.textFor("rate", "none"), "none");
    // Looking up a key in an array gives null, as a missing key does, so callers need not check
    // the kind first.
    EXPECT_EQ(sizes->find("anything"), nullptr);
}

TEST(PlistTest, MalformedInputSaysWhatIsWrong) {
    struct Case {
        const char* xml;
        const char* error;
    };
    for (const Case& c : {
             // An empty expected text is found in any string, so for this case only the check that
             // some error was set has force.
             Case{"<plist><dict>", ""},  // tinyxml2's own message
             Case{"<dict></dict>", "root element is not <plist>"},
             Case{"<plist></plist>", "holds no value"},
             Case{"<plist><dict><key>a</key></dict></plist>", "key \"a\" has no value"},
             Case{"<plist><dict><string>x</string></dict></plist>", "where a <key> belongs"},
             Case{"<plist><set/></plist>", "unknown element <set>"},
             Case{"<plist><array><real>fast</real></array></plist>", "\"fast\" is not a number"},
         }) {
        eng::PlistValue root;
        std::string error;
        EXPECT_FALSE(eng::parsePlist(c.xml, &root, &error)) << c.xml;
        EXPECT_FALSE(error.empty()) << c.xml;
        // Matches a part of the message, so the wording around it may change without breaking the
        // test.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.xml << " -> " << error;
    }
}

}  // namespace
