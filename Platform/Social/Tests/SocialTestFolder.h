#pragma once
// A temporary folder holding a catalogue and a store for the local Game Center service, which
// it points the service at; everything is removed and the service restarted afterwards.
#include "Social/GameCenterCatalogue.h"

#include <string>

class SocialTestFolder
{
public:
    SocialTestFolder();
    ~SocialTestFolder();

    // Writes the file (relative to the folder) and answers its path.
    std::string Write(const std::string& name, const std::string& bytes);
    // Writes the catalogue and restarts the service over it and the folder's store.
    void UseCatalogue(const GameCenterCatalogue& catalogue);
    std::string Read(const std::string& name) const;

    const std::string& Folder() const { return m_Folder; }
    std::string StorePath() const { return m_Folder + "/saves/game.gamecenter"; }
    std::string CataloguePath() const { return m_Folder + "/GameCenter.catalogue"; }

    // A catalogue of a local player, three friends with PNG photos, two other players (one
    // with a photo that is no PNG, one without), two achievements and two leaderboards with the
    // other players' scores.
    static GameCenterCatalogue Sample(long long now);
    static const std::string kPng; // the PNG signature and a few bytes

private:
    std::string m_Folder;
};
