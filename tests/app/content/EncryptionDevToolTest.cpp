/*
 * Runs the folder tool with each combination of its encrypt and decrypt switches and reads the
 * files back after one frame. In each case the two listed folders start out both plain or both
 * encoded, while a third, unlisted folder starts plain and must remain so.
 */
#include "app/content/EncryptionDevTool.h"

#include "app/content/VantorelEncryption.h"
#include "tests/app/content/MediaFolderTest.h"

#include <gtest/gtest.h>

namespace {

using app::EncryptionDevTool;

class AppContentDevTool : public testing_support::MediaFolderTest {};

TEST_F(AppContentDevTool, OnTheFirstFrameEachFolderIsEncodedThenDecodedAsConfigured) {
    struct Case {
        bool encrypt;
        bool decrypt;
        bool startsEncoded;
        bool endsEncoded;
    };
    const Case cases[] = {
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, false},  // encoded, then decoded again
        {false, false, true, true},
    };
    for (const Case& c : cases) {
        std::string first = c.startsEncoded ? WriteEncoded("One/a.mp4", 5000) : WritePlain("One/a.mp4", 5000);
        std::string second = c.startsEncoded ? WriteEncoded("Two/b.mp3", 5000) : WritePlain("Two/b.mp3", 5000);
        std::string untouched = WritePlain("Three/c.mp4", 5000);
        engine::SceneObject* object = engine::SceneObject::Create("DevTool");
        auto* tool = object->AddConfigured<EncryptionDevTool>([&](EncryptionDevTool& t) {
            t.folders = {"One", "Two"};
            t.encrypt = c.encrypt;
            t.decrypt = c.decrypt;
        });
        EXPECT_TRUE(IsEncoded(first) == c.startsEncoded) << "nothing happens before the first frame";

        Step();

        SCOPED_TRACE(testing::Message() << "encrypt " << c.encrypt << " decrypt " << c.decrypt);
        EXPECT_EQ(IsEncoded(first), c.endsEncoded);
        EXPECT_EQ(IsEncoded(second), c.endsEncoded);
        EXPECT_FALSE(IsEncoded(untouched));
        // The field keeps the last folder handled, so finding Two here shows that the list was
        // worked through in order.
        EXPECT_EQ(tool->directory, streamingAssets_ / "Two");
        // The next case writes to the same paths, so this tool is removed first and cannot act on
        // them.
        engine::DestroyImmediate(object);
    }
}

}  // namespace
