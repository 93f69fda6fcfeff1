/*
 * Checks the feedback shown over the game: the encouraging word for a group of passengers, the
 * picture for a multiple kill, and the draining time bar with its colours and callback. The tests
 * wire components to images and labels made in code, call them directly and step time with Frames,
 * at about 60 frames a second. Pictures are recognised by address through the fixture's sprite
 * table, so the sprites need no content.
 */
#include <memory>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "game/ui/MultiKillsFeedback.h"
#include "game/ui/TimeBar.h"
#include "game/ui/UIJuicy.h"

using namespace game;

namespace
{

class FeedbackTest : public uitest::UiFixture
{
protected:
    FeedbackTest()
    {
        for (int i = 0; i < 10; ++i)
            sprites.push_back(std::make_unique<engine::Sprite>());
        original = std::make_unique<engine::Sprite>();
    }
    // The table refers to sprites that the fixture still owns through its unique_ptrs.
    std::vector<engine::Ref<engine::Sprite>> Table() const
    {
        std::vector<engine::Ref<engine::Sprite>> table;
        for (const auto& s : sprites)
            table.emplace_back(s.get());
        return table;
    }
    // Turns the shown picture into a table index, -2 for the original picture and -1 for anything
    // else, so a wrong picture differs from an unchanged one.
    int EntryShown(const engine::UiImage& image) const
    {
        for (std::size_t i = 0; i < sprites.size(); ++i)
            if (image.GetSprite() == sprites[i].get()) return static_cast<int>(i);
        return image.GetSprite() == original.get() ? -2 : -1;
    }
    std::vector<std::unique_ptr<engine::Sprite>> sprites;
    std::unique_ptr<engine::Sprite> original;
};

// The entry is the count minus 3, held at the last of the ten: 9 gives 6, 12 gives 9, and 40 would
// give 37 but stays at 9. Below 3 the picture is left alone, while the label is still written.
TEST_F(FeedbackTest, EncouragingWordsPickTheirPictureAndLabelByCount)
{
    UIJuicy& juicy = AddView<UIJuicy>("Juicy");
    engine::UiImage& image = AddImage("Word", juicy.GetTransform());
    engine::TextLabel& text = AddLabel("Count", juicy.GetTransform());
    juicy.m_EncouragingWords = Table();
    juicy.ComboSpritePrefab.Reset(&image);
    juicy.m_EncouragingWordsText.Reset(&text);
    struct Case
    {
        int count;
        int entry; // -2: the picture it already had
        const char* label;
    };
    for (const Case& c :
         {Case{2, -2, "2 People at Once"}, Case{3, 0, "3 People at Once"}, Case{9, 6, "9 People at Once"},
          Case{12, 9, "12 People at Once"}, Case{40, 9, "40 People at Once"}})
    {
        // Puts the original back first, so that a picture left by the previous case cannot pass
        // for this one's.
        image.SetSprite(original.get());
        juicy.ShowEncouragingWord(c.count);
        EXPECT_EQ(EntryShown(image), c.entry) << c.count;
        EXPECT_EQ(text.Text(), c.label);
        EXPECT_TRUE(image.GetObject().ActiveSelf());
    }
}

TEST_F(FeedbackTest, APopInStartedDuringAnotherKeepsTheRestingScaleAndHidesAfterASecond)
{
    UIJuicy& juicy = AddView<UIJuicy>("Juicy");
    engine::UiImage& image = AddImage("Word", juicy.GetTransform());
    juicy.ComboSpritePrefab.Reset(&image);
    image.GetTransform().SetLocalScale({2, 2, 2});
    juicy.ShowEncouragingWord(5);
    Frames(20);
    // Starts 20 frames into the first pop-in, while the scale may still be changing. Taking the
    // scale of that moment as the resting one would leave x at something other than 2.
    juicy.ShowEncouragingWord(6);
    Frames(30);
    EXPECT_TRUE(image.GetObject().ActiveSelf());
    // 70 frames since the second call, more than its one second on screen.
    Frames(40);
    EXPECT_FALSE(image.GetObject().ActiveSelf());
    EXPECT_NEAR(image.GetTransform().LocalScale().x, 2, 1e-4);
}

TEST_F(FeedbackTest, ACombosPictureNeedsThreeHitsWithinTheBurst)
{
    engine::SceneObject* holder = engine::SceneObject::Create("Combo");
    MultiKillsFeedback& combo = holder->AddComponent<MultiKillsFeedback>();
    engine::UiImage& image = AddImage("Picture", canvas->GetTransform());
    engine::TextLabel& text = AddLabel("Text", canvas->GetTransform());
    image.GetObject().SetActive(false);
    combo.ComboSprites = Table();
    combo.ComboSpritePrefab.Reset(&image);
    combo.enemyCountText.Reset(&text);
    combo.Remaining_Time = 0.5f;
    combo.Adding_Combo();
    combo.Adding_Combo();
    // 40 frames outlast the 0.5 s window, so the two hits expire and the count returns to 0. The
    // three hits that follow have to reach the threshold on their own.
    Frames(40);
    EXPECT_FALSE(image.GetObject().ActiveSelf());
    EXPECT_EQ(combo.number_of_Combo, 0);
    for (int i = 0; i < 3; ++i)
        combo.Adding_Combo();
    Frames(40);
    EXPECT_TRUE(image.GetObject().ActiveSelf());
    EXPECT_EQ(EntryShown(image), 0);
    EXPECT_EQ(text.Text(), "You killed 3 enemies at once!");
    Frames(100); // shown for 1.5 s
    EXPECT_FALSE(image.GetObject().ActiveSelf());
}

class TimeBarTest : public FeedbackTest
{
protected:
    TimeBarTest()
    {
        image = &AddImage("Bar", canvas->GetTransform());
        engine::SceneObject* holder = engine::SceneObject::Create("Timer");
        // The bar starts running when its object becomes active, so the image and colours are set
        // while it is still inactive.
        holder->SetActive(false);
        bar = &holder->AddComponent<TimeBar>();
        bar->barImage.Reset(image);
        bar->color = {kGreen, kYellow, kRed};
        holder->SetActive(true); // starts its own 5 s run
    }
    static constexpr engine::Color kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1}, kRed{1, 0, 0, 1};
    engine::UiImage* image = nullptr;
    TimeBar* bar = nullptr;
};

// The bar drains from full, and the limits belong to the upper colour: exactly 0.4 is still green
// and exactly 0.15 still yellow. 320 frames cover the 5 s run, which takes 300.
TEST_F(TimeBarTest, TheBarTurnsYellowBelowFourTenthsAndRedBelowFifteenHundredths)
{
    bool sawYellow = false;
    for (int i = 0; i < 320; ++i)
    {
        Frames(1);
        const float fill = image->FillAmount();
        const engine::Color c = image->GetColor();
        const engine::Color expected = fill >= 0.4f ? kGreen : fill >= 0.15f ? kYellow : kRed;
        // The colour of an empty bar is left open.
        if (fill > 0)
        {
            EXPECT_EQ(c, expected) << fill;
        }
        sawYellow = sawYellow || c == kYellow;
    }
    EXPECT_TRUE(sawYellow);
    EXPECT_EQ(image->FillAmount(), 0);
}

// The restart comes 1 s into a 2 s run. 110 frames later the first run's end has passed without a
// callback, and the new run ends at 120, so exactly one call arrives in the next 20 frames. The
// last 400 frames show that the dropped run never reports.
TEST_F(TimeBarTest, ARestartWhileFillingRunsTheCallbackOnceWhenTheNewRunEnds)
{
    int done = 0;
    bar->Initialized(2, [&done] { ++done; });
    Frames(60);
    bar->Initialized(2, [&done] { ++done; });
    Frames(110);
    EXPECT_EQ(done, 0);
    Frames(20);
    EXPECT_EQ(done, 1);
    Frames(400);
    EXPECT_EQ(done, 1);
}

TEST_F(TimeBarTest, AnEmptyBarStaysEmptyAndStillCallsBack)
{
    // Outlasts the bar's own 5 s run, so the next one begins with nothing left to drain. It must
    // still take its time and call back, within 130 frames for 2 s.
    Frames(400);
    int done = 0;
    bar->Initialized(2, [&done] { ++done; });
    Frames(130);
    EXPECT_EQ(image->FillAmount(), 0);
    EXPECT_EQ(done, 1);
}

TEST_F(FeedbackTest, TooFewPicturesOrColoursAreSaidOnceAndChangeNothing)
{
    int warnings = 0;
    // The sink captures a local by reference, so it has to be reset before the test returns.
    engine::Log::SetSink([&warnings](engine::LogLevel level, std::string_view)
                         { warnings += level == engine::LogLevel::Warning; });
    UIJuicy& juicy = AddView<UIJuicy>("Juicy");
    engine::UiImage& image = AddImage("Word", juicy.GetTransform());
    juicy.ComboSpritePrefab.Reset(&image);
    // With one picture, counts 5 and 7 ask for entries 2 and 4, which do not exist. The original
    // picture stays, and the second miss adds no second warning.
    juicy.m_EncouragingWords = {engine::Ref<engine::Sprite>(sprites[0].get())};
    image.SetSprite(original.get());
    juicy.ShowEncouragingWord(5);
    juicy.ShowEncouragingWord(7);
    EXPECT_EQ(EntryShown(image), -2);
    EXPECT_EQ(warnings, 1);

    engine::UiImage& barImage = AddImage("Bar", canvas->GetTransform());
    engine::SceneObject* holder = engine::SceneObject::Create("Timer");
    holder->SetActive(false);
    TimeBar& bar = holder->AddComponent<TimeBar>();
    bar.barImage.Reset(&barImage);
    bar.color = {engine::Color{0, 1, 0, 1}};
    holder->SetActive(true);
    Frames(320); // every step past 0.4 asks for the missing yellow and red
    EXPECT_EQ(barImage.GetColor(), (engine::Color{0, 1, 0, 1}));
    // One warning from the word and one from the bar, although the bar lacks two colours and asks
    // for them on many frames.
    EXPECT_EQ(warnings, 2);
    engine::Log::SetSink(nullptr);
}

} // namespace
