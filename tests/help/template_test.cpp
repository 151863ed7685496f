// The topic templates of the help: words, kept and dropped sections, nesting,
// and the errors that stop the build instead of shipping a broken topic.
#include <gtest/gtest.h>

#include "help/help_model.h"

namespace panset::help {
namespace {

TemplateValues values() {
    TemplateValues v;
    v.words = {{"stem", "PANSETA2"}, {"ext", "a2f"}, {"quoted", "A<B> & \"C\""}};
    v.switches = {{"on", true}, {"off", false}};
    return v;
}

struct FillCase {
    const char* text;
    const char* expected;
};

TEST(HelpTemplate, FillsWordsAndSections) {
    const FillCase cases[] = {
        {"{{stem}} uses .{{ext}}", "PANSETA2 uses .a2f"},
        {"a{{#on}}b{{/on}}c", "abc"},
        {"a{{#off}}b{{/off}}c", "ac"},
        {"a{{^off}}b{{/off}}c{{^on}}d{{/on}}", "abc"},
        {"{{#on}}x{{#off}}y{{/off}}{{^off}}z{{/off}}{{/on}}", "xz"},
        {"{{#on}}1{{#on}}2{{/on}}3{{/on}}4", "1234"},
        {"{{#off}}1{{#off}}2{{/off}}3{{/off}}4", "4"},
        {"{{quoted}}", "A&lt;B&gt; &amp; &quot;C&quot;"},
        {"no tags", "no tags"},
    };
    for (const FillCase& c : cases) {
        std::string error;
        EXPECT_EQ(fillTemplate(c.text, values(), error), c.expected) << c.text;
        EXPECT_EQ(error, "") << c.text;
    }
}

TEST(HelpTemplate, ReportsUnknownNamesAndOpenSections) {
    for (const char* text : {"{{nope}}", "{{#nope}}x{{/nope}}", "{{#on}}x", "{{stem"}) {
        std::string error;
        fillTemplate(text, values(), error);
        EXPECT_NE(error, "") << text;
    }
}

}  // namespace
}  // namespace panset::help
