/*
 * Makes one text asset from the demo's localization table. The constructor creates and fills it;
 * the other two methods hand out that same object, to the asset list and, under its lower-cased
 * name, to the resource manager.
 */
#include "DemoData/DemoAssets.h"
#include "DemoData/DemoDataWriter.h"

#include "Foundation/Utilities/Word.h"
#include "ObjectModel/ClassRegistry.h"
#include "ObjectModel/TextAsset.h"
#include "Serialization/Resources/ResourceManager.h"

LocalizationAssets::LocalizationAssets(MadeObjects& made)
{
    m_Table = CreateObjectFromCode<TextAsset>();
    made.Add(*m_Table);
    m_Table->SetName(kDemoLocalizationName);
    m_Table->SetScriptTextRaw(kDemoLocalizationTable);
}

void LocalizationAssets::Collect(std::vector<Object*>& assets) const
{
    assets.push_back(m_Table);
}

void LocalizationAssets::Configure(ResourceManager& resources) const
{
    resources.AddResource(ToLowerASCII(kDemoLocalizationName), m_Table);
}
