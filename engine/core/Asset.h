#pragma once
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
    /// Called once after every field of the asset was set.
    virtual void OnLoaded() {}

private:
    std::string m_assetPath;
};

} // namespace engine
