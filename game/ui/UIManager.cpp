/*
 * Collects the views under m_Root, hides them at creation, then swaps the current view on request
 * and keeps a stack for going back. A view can also be shown without going through here, so
 * ShownViews asks each view for its state, and the back key follows that list instead of
 * m_CurrentView. Views are held as Refs and tested before use, because one may have been
 * destroyed.
 */
#include "game/ui/UIManager.h"

#include <map>
#include <set>
#include <string>
#include <typeindex>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/data/Registry.h"
#include "engine/input/Keyboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game
{

void UIManager::OnCreate()
{
    AbstractSingleton<UIManager>::OnCreate();
    m_Views.clear();
    if (m_Root)
    {
        std::vector<View*> found;
        m_Root->GetObject().GetComponentsInChildren<View>(found, true);
        for (View* v : found)
            m_Views.emplace_back(v);
    }
    else
    {
        engine::Log::Warning("UIManager on \"" + GetObject().Name() + "\" has no m_Root: no views");
    }
    Init();
}

void UIManager::Init()
{
    for (const auto& view : m_Views)
        if (view) view->Hide();
    m_History.clear();
}

void UIManager::Show(View& view, bool keepInHistory)
{
    if (View* current = m_CurrentView.Get())
    {
        if (keepInHistory) m_History.emplace_back(current);
        // Hiding comes before showing, so asking for the view that is already current leaves it
        // shown.
        current->Hide();
    }
    view.Show();
    m_CurrentView.Reset(&view);
}

void UIManager::GoBack()
{
    // Views destroyed since they were pushed are skipped.
    while (!m_History.empty())
    {
        engine::Ref<View> previous = m_History.back();
        m_History.pop_back();
        if (previous)
        {
            // Passing false keeps the view being left out of the history; otherwise the next
            // GoBack would return to it and the two would alternate.
            Show(*previous, false);
            return;
        }
    }
}

void UIManager::OnUpdate()
{
    if (engine::Keyboard::GetBackDown()) OnBackKey();
}

void UIManager::OnBackKey()
{
    // The list is a copy taken before any handler runs, so a handler that shows or hides views
    // does not disturb the loop.
    const std::vector<View*> shown = ShownViews();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if ((*it)->OnBackKey()) return;
}

std::vector<View*> UIManager::ShownViews() const
{
    std::vector<View*> shown;
    for (const auto& view : m_Views)
        if (view && view->IsShown()) shown.push_back(view.Get());
    return shown;
}

void UIManager::WarnMissing(const std::type_info& kind)
{
    // Being static, the set lasts for the whole process, so a kind is reported once even across
    // several managers.
    static std::set<std::type_index> warned;
    if (!warned.insert(std::type_index(kind)).second) return;
    engine::Log::Warning("UIManager: the scene has no view of kind " + SingletonObjectName(kind));
}

std::string_view ViewKindName(const View& view)
{
    // Per-type names are few; keep them so callers get a stable view.
    static std::map<std::type_index, std::string> names;
    // typeid on the reference gives the object's real class, not View. Map nodes stay put when
    // others are added, so a returned view remains valid.
    auto [it, added] = names.try_emplace(std::type_index(typeid(view)));
    if (added) it->second = SingletonObjectName(typeid(view));
    return it->second;
}

void UIManager::Register(engine::Registry& r)
{
    r.Component<UIManager>("UIManager")
        .Field("m_Canvas", &UIManager::m_Canvas)
        .Field("m_Root", &UIManager::m_Root)
        .Field("m_BackgroundLayer", &UIManager::m_BackgroundLayer)
        .Field("m_ViewLayer", &UIManager::m_ViewLayer)
        .Field("canvas", &UIManager::canvas);
}

} // namespace game
