#pragma once
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine
{

/// A data asset (event channel, pool, train data...): loaded once, outlives scene loads.
class Asset : public Object
{
public:
    /// Path under content/ the asset was loaded from (empty for assets made in code).
    const std::string& AssetPath() const { return m_assetPath; }
    void SetAssetPath(std::string path) { m_assetPath = std::move(path); }
    /// Content folder of the database that loaded it (empty for assets made in code); files the
    /// asset names are relative to it.
    const std::string& ContentRoot() const { return m_contentRoot; }
    void SetContentRoot(std::string root) { m_contentRoot = std::move(root); }
    /// Called once after every field of the asset was set.
    virtual void OnLoaded() {}
    /// Problems found by OnLoaded (a file it could not read...): the load reports each as an error.
    virtual void CheckLoaded(std::vector<std::string>& problems) const { (void)problems; }

private:
    std::string m_assetPath;
    std::string m_contentRoot;
};

} // namespace engine
