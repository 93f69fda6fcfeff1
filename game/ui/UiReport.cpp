/*
 * Registers one contributor that looks up the UI and audio managers each time a sample is filled,
 * so nothing is cached between samples and either manager may be absent.
 */
#include "game/ui/UiReport.h"

#include <string>

#include "engine/app/Report.h"
#include "engine/app/ReportValue.h"
#include "engine/audio/AudioSource.h"
#include "game/framework/AudioManager.h"
#include "game/ui/UIManager.h"

namespace game
{

namespace
{
// What the player hears of the music: "playing", "muted" (playing silently) or "off".
std::string MusicState()
{
    const AudioManager* audio = AudioManager::Existing();
    const engine::AudioSource* source = audio ? audio->m_MusicSource.Get() : nullptr;
    // No manager, no source and a stopped source all read as "off"; mute matters only while the
    // source is playing.
    if (!source || !source->IsPlaying()) return "off";
    return source->Mute() ? "muted" : "playing";
}
} // namespace

void AddUiReportFields()
{
    engine::Report::AddContributor(
        [](engine::ReportValue& sample)
        {
            engine::ReportValue views = engine::ReportValue::List();
            if (const UIManager* ui = UIManager::Existing())
                for (const View* v : ui->ShownViews())
                    views.Push(std::string(ViewKindName(*v)));
            // Set outside the check above, so without a UIManager the sample has an empty list
            // instead of lacking the key.
            sample.Set("views", std::move(views));
            sample.Set("music", MusicState());
        });
}

} // namespace game
