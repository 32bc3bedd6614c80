/*
 * Compares the digest helpers with published SHA-1 and MD5 values and checks the form of the text.
 */
#include "WebStreams/Digest.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

TEST(Digest, HexTextsOfTheKnownDigests)
{
    // Starts non-empty to show that the result replaces the text and is not appended to it.
    std::string text = "stale";
    Sha1HexString(text, "abc", 3);
    EXPECT_EQ("a9993e364706816aba3e25717850c26c9cd0d89d", text);
    Sha1HexString(text, "", 0);
    EXPECT_EQ("da39a3ee5e6b4b0d3255bfef95601890afd80709", text);
    EXPECT_EQ("900150983cd24fb0d6963f7d28e17f72", DigestHexString(kDigestMD5, "abc", 3));
    const std::string url = "http://127.0.0.1:8000/bundles/level1.orbel3d";
    Sha1HexString(text, url.data(), url.size());
    EXPECT_EQ(40u, text.size());
    EXPECT_EQ(std::string::npos, text.find_first_not_of("0123456789abcdef"));
}
