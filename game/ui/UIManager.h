#pragma once
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Ref.h"
#include "game/framework/AbstractSingleton.h"
#include "game/ui/View.h"

namespace engine
{
class Canvas;
class RectTransform;
class Registry;
} // namespace engine

namespace game
{

// The scene's views, found by kind, and a history of views shown through it for going back.
class UIManager : public AbstractSingleton<UIManager>
{
public:
    engine::Ref<engine::Canvas> m_Canvas;
    engine::Ref<engine::RectTransform> m_Root;
    engine::Ref<engine::RectTransform> m_BackgroundLayer;
    engine::Ref<engine::RectTransform> m_ViewLayer;
    engine::Ref<engine::Canvas> canvas;

    // The first view of kind T (or derived from it) in hierarchy order; null, with one warning per
    // kind, when the scene has none.
    template <class T> T* GetView() const
    {
        T* match = FindView<T>();
        if (!match) WarnMissing(typeid(T));
        return match;
    }
    // As GetView, silent when there is none (for views a scene may or may not have).
    template <class T> T* FindView() const
    {
        for (const auto& view : m_Views)
            if (auto* match = dynamic_cast<T*>(view.Get())) return match;
        return nullptr;
    }
    template <class T> void Show(bool keepInHistory)
    {
        if (T* view = GetView<T>()) Show(*view, keepInHistory);
    }
    void Show(View& view, bool keepInHistory);
    void GoBack();

    // Views shown right now, in hierarchy order (the report lists their kinds).
    std::vector<View*> ShownViews() const;
    const std::vector<engine::Ref<View>>& Views() const { return m_Views; }
    View* CurrentView() const { return m_CurrentView.Get(); }
    std::size_t HistorySize() const { return m_History.size(); }

    static void Register(engine::Registry& r);

    // The back key goes to the shown views from the top (last in hierarchy order) down, until one acts.
    void OnBackKey();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Init();
    static void WarnMissing(const std::type_info& kind);

    std::vector<engine::Ref<View>> m_Views;
    engine::Ref<View> m_CurrentView;
    std::vector<engine::Ref<View>> m_History;
};

// "game::PauseMenu" -> "PauseMenu".
std::string_view ViewKindName(const View& view);

} // namespace game
