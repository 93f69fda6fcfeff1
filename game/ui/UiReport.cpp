#include "game/ui/UiReport.h"

#include <string>

#include "engine/app/Report.h"
#include "engine/app/ReportValue.h"
#include "game/ui/UIManager.h"

namespace game
{

void AddUiReportFields()
{
    engine::Report::AddContributor(
        [](engine::ReportValue& sample)
        {
            engine::ReportValue views = engine::ReportValue::List();
            if (const UIManager* ui = UIManager::Existing())
                for (const View* v : ui->ShownViews())
                    views.Push(std::string(ViewKindName(*v)));
            sample.Set("views", std::move(views));
        });
}

} // namespace game
