/*
 * Makes up a small Game Center for the demo, with players, achievements, a leaderboard for each
 * level and a few scores, and writes it to disk. WriteDemoGameCenterCatalogue puts the drawn
 * player pictures in a folder beside the data folder first, then the catalogue that names them.
 * The ids and picture paths are plain text repeated in several places, so they must be changed
 * together.
 */
#include "DemoData/DemoGameCenter.h"
#include "DemoData/DemoGameCatalogue.h"

#include "Foundation/Files/DirectoryUtilities.h"
#include "Foundation/Files/PathUtilities.h"
#include "Images/ImageBuffer.h"
#include "Images/TextureFormat.h"
#include "Social/GameCenterCatalogue.h"
#include "Textures/ImageCodecs.h"

#include <cstdint>
#include <vector>

namespace
{
const int kDemoPhotoSide = 64;

// A disc of the colour on a white ground.
bool WriteDemoPhoto(const std::string& path, const uint8_t color[3])
{
    // Four bytes a texel, rows packed without gaps, which is why the image's row length below is
    // the side times 4.
    std::vector<uint8_t> pixels(size_t(kDemoPhotoSide) * kDemoPhotoSide * 4);
    const int centre = kDemoPhotoSide / 2;
    for (int y = 0; y < kDemoPhotoSide; ++y)
        for (int x = 0; x < kDemoPhotoSide; ++x)
        {
            uint8_t* p = &pixels[(size_t(y) * kDemoPhotoSide + x) * 4];
            // Squared distances are compared, so no root is needed. The radius is 32 - 4 = 28 and
            // the test is strict: on the middle row x 59 is coloured and x 60 is white, which
            // leaves a margin inside the picture.
            const bool inside = (x - centre) * (x - centre) + (y - centre) * (y - centre) < (centre - 4) * (centre - 4);
            for (int c = 0; c < 3; ++c)
                p[c] = inside ? color[c] : 255;
            p[3] = 255;
        }
    const ImageBuffer image(kDemoPhotoSide, kDemoPhotoSide, kDemoPhotoSide * 4, kTexFormatRGBA32, pixels.data());
    return WriteImageToPNGFile(image, path);
}
}

GameCenterCatalogue MakeDemoGameCenterCatalogue()
{
    // Scores refer to players by id and to leaderboards by name, so "best.Level01" must match what
    // GameLevelLeaderboard(1) returns. The 50 in the achievement texts is typed by hand and does
    // not follow kGameLevelCount.
    GameCenterCatalogue c;
    c.localPlayer = {"G:1000000001", "Rider", "GameCenter/rider.png", false};
    c.players = {{"G:1000000002", "Ann", "GameCenter/ann.png", true},
                 {"G:1000000003", "Bo", "GameCenter/bo.png", true},
                 {"G:1000000004", "Cy", "GameCenter/cy.png", true},
                 {"G:1000000005", "Dana", "GameCenter/dana.png", false},
                 {"G:1000000006", "Eli", "", false}};
    // Exactly the achievements the game reports: the crash count, the completion counts and
    // every level, and the three trick totals. The player shows none the game cannot earn.
    c.achievements = {{"ride.crashes", "Crash test", "You crashed 666 times.", "Keep crashing.", "", 15, true},
                      {"ride.finish500", "Regular", "You finished 500 levels.", "Finish 500 levels.", "", 20, false},
                      {"ride.finish1000", "Veteran", "You finished 1000 levels.", "Finish 1000 levels.", "", 30, false},
                      {"ride.alllevels", "Every level", "You finished all 50 levels.", "Finish every level.", "", 50, false},
                      {"ride.spins", "Spinner", "You spun 3000 times.", "Spin in the air.", "", 20, false},
                      {"ride.barhops", "Bar hopper", "You did 1000 barhops.", "Barhop in the air.", "", 20, false},
                      {"ride.supermans", "Flyer", "You did 500 supermans.", "Fly a superman.", "", 20, false}};
    // A leaderboard of best run scores for each level, named by the scene the score keeper
    // reports from.
    for (int level = 1; level <= kGameLevelCount; ++level)
        c.leaderboards.push_back({GameLevelLeaderboard(level), "Level " + std::to_string(level)});
    // Seconds since 1970: the scores were made in 2024.
    c.scores = {{"best.Level01", "G:1000000002", 4200, 1704067200},
                {"best.Level01", "G:1000000003", 3100, 1706745600},
                {"best.Level01", "G:1000000005", 5100, 1709251200},
                {"best.Level02", "G:1000000004", 2500, 1711929600}};
    return c;
}

bool WriteDemoGameCenterCatalogue(const std::string& dataFolder, std::string* error)
{
    // The catalogue and its pictures go beside the data folder, not in it.
    const std::string folder = PathParent(dataFolder);
    const std::string photos = JoinPath(folder, "GameCenter");
    // Made before the pictures are written, as they need the folder to exist.
    CreateDirectoryRecursive(photos);
    // The file names must match the last part of the players' picture paths; a new picture there
    // needs a row here.
    const struct
    {
        const char* file;
        uint8_t color[3];
    } kPhotos[] = {{"rider.png", {200, 40, 40}}, {"ann.png", {40, 160, 40}}, {"bo.png", {40, 40, 200}},
                   {"cy.png", {200, 160, 40}},   {"dana.png", {160, 40, 200}}};
    for (const auto& photo : kPhotos)
        if (!WriteDemoPhoto(JoinPath(photos, photo.file), photo.color))
        {
            *error = std::string("cannot write the Game Center picture ") + photo.file;
            // Stops at the first failure and leaves the pictures already written in place. The
            // caller must pass a real string for the error.
            return false;
        }
    // Written last, so a failed picture means no new catalogue is written.
    if (!WriteGameCenterCatalogue(JoinPath(folder, kGameCenterCatalogueFileName), MakeDemoGameCenterCatalogue()))
    {
        *error = "cannot write the Game Center catalogue";
        return false;
    }
    return true;
}
