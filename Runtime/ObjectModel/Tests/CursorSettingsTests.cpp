/*
 * Drives the cursor settings singleton through its cache and its default cursor, with a cleanup at
 * both ends so that no state passes between tests.
 */
#include <gtest/gtest.h>

#include "ObjectModel/CursorSettings.h"

TEST(CursorSettings, CacheReusesCloseHotspotsAndNullRestoresTheDefault)
{
    CleanupCursorSettings();
    CursorSettings& cursor = CursorSettings::Get();

    cursor.SetCursor(0, 0, 1, 1);
    EXPECT_EQ(0, cursor.m_CurrentCursor.textureInstanceID);
    EXPECT_EQ(0.0f, cursor.m_CurrentCursor.hotspotX);

    cursor.SetCursor(-20, 7, 1.0f, 2.0f);
    // The hotspot differs by 0.0000005, under the tolerance. The next call differs by 0.00001 and
    // overwrites the one entry under key 7.
    cursor.SetCursor(-20, 7, 1.0000005f, 2.0f);
    EXPECT_EQ(1.0f, cursor.m_CurrentCursor.hotspotX) << "hotspot within 0.000001 reuses the entry";
    cursor.SetCursor(-20, 7, 1.00001f, 2.0f);
    EXPECT_EQ(1.00001f, cursor.m_CurrentCursor.hotspotX);
    EXPECT_EQ(1u, cursor.m_CursorCache.size());
    EXPECT_EQ(1.00001f, cursor.m_CursorCache[7].hotspotX);

    cursor.SetDefaultCursor(0, 5, 5);
    EXPECT_FALSE(cursor.m_DefaultSet);
    cursor.SetDefaultCursor(-30, 3, 4);
    EXPECT_TRUE(cursor.m_DefaultSet);
    // Setting a default also makes it current at once.
    EXPECT_EQ(-30, cursor.m_CurrentCursor.textureInstanceID);
    cursor.SetCursor(-20, 7, 0, 0);
    cursor.SetCursor(0, 0, 0, 0);
    EXPECT_EQ(-30, cursor.m_CurrentCursor.textureInstanceID);
    EXPECT_EQ(4.0f, cursor.m_CurrentCursor.hotspotY);
    CleanupCursorSettings();
}
