/*
 * Tests the card bar from the energy pool to the four slots, without the game's own bar template.
 * A bar is assembled in code, a deck of cards that count their tries is put into the shared
 * CardManager, and frames are stepped until the slots have dealt and faded in. Clicking a slot's
 * button then plays its card, and the tests read slot state, image alpha, fill amounts and
 * remaining energy. Slots deal in their first frame, so the deck has to be set up before the bar
 * is stepped.
 */
#include <algorithm>
#include <set>

#include "CardsFixture.h"
#include "cards/Ability.h"
#include "cards/Card.h"
#include "cards/CardButton.h"
#include "cards/CardItem.h"
#include "cards/CardManager.h"
#include "cards/CardPanel.h"
#include "cards/CardSlotManager.h"
#include "cards/EnergyBar.h"
#include "cards/EnergyManager.h"
#include "cards/FlashImageEffect.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/util/Log.h"

namespace deckstar::test {
namespace {

using State = CardSlotManager::ActivationState;

// Takes effect every time, or refuses every time; counts the tries.
struct CountingAbility : Ability {
    bool Accept = true;
    // Refused tries count too, so a test can tell a card that was never tried from one that was
    // tried and declined.
    int Tries = 0;
    bool Activate() override {
        ++Tries;
        return Accept;
    }
};

class CardBarTest : public CardsFixture {
protected:
    // The base runs first because it makes the engine in which the pool and the manager are
    // created.
    void SetUp() override {
        CardsFixture::SetUp();
        Energy = GameObject::Create("EnergyManager")->AddComponent<EnergyManager>();
        Manager = CardManager::Instance();
    }

    // The card bar: four items, each with a button (image, cooldown image, CardButton) and an
    // error image with its flash.
    CardPanel* MakeBar() {
        GameObject* bar = GameObject::Create("CardPanel");
        for (int i = 0; i < 4; ++i) {
            GameObject* item = GameObject::Create("Item" + std::to_string(i), &bar->GetTransform());
            GameObject* button = GameObject::Create("Button", &item->GetTransform());
            button->AddComponent<Image>();
            button->AddComponent<Button>();
            CardButton* cardButton = button->AddComponent<CardButton>();
            cardButton->CooldownImage = GameObject::Create("Cooldown", &button->GetTransform())->AddComponent<Image>();
            CardItem* cardItem = item->AddComponent<CardItem>();
            cardItem->ActivateError = GameObject::Create("Error", &item->GetTransform())->AddComponent<Image>();
            cardItem->EnergyCooldown = GameObject::Create("Energy", &item->GetTransform())->AddComponent<Image>();
            // Starts disabled, so Enabled() later means that a failed play started the flash.
            item->AddComponent<FlashImageEffect>()->SetEnabled(false);
            // Kept in creation order: the energy test pairs Items[0] with slot 0.
            Items.push_back(cardItem);
        }
        // The panel is added last, when the four items and their widgets are already beneath it.
        return bar->AddComponent<CardPanel>();
    }

    // Replaces the deck's live copies with cards made here.
    std::vector<Card*> Deal(int count, int cost = 2) {
        std::vector<Card*> cards;
        // Emptied first so that only the cards made here can be dealt, which makes the counts in
        // the tests exact.
        Manager->AvailableCardInstances.clear();
        for (int i = 0; i < count; ++i) {
            cards.push_back(MakeCard<CountingAbility>("Card" + std::to_string(i), cost));
            Manager->AvailableCardInstances.emplace_back(cards.back());
        }
        return cards;
    }

    // The cards now in slots, empty slots skipped. Being a set, it counts a card dealt twice only
    // once: four slots with one repeat would give 3, not 4.
    static std::set<Card*> Showing(const CardPanel& bar) {
        std::set<Card*> shown;
        for (const auto& slot : bar.SlotManagers)
            if (Card* card = slot->Card()) shown.insert(card);
        return shown;
    }

    EnergyManager* Energy = nullptr;
    CardManager* Manager = nullptr;
    std::vector<CardItem*> Items;
};

TEST_F(CardBarTest, EnergyStartsFullRefillsAtItsRateAndNeverExceedsTheMaximum) {
    Step();
    EXPECT_FLOAT_EQ(Energy->Energy(), 10.0f);
    Energy->SpendEnergy(6);
    EXPECT_FLOAT_EQ(Energy->Energy(), 4.0f);
    StepSeconds(3);
    // 4 left plus 3 seconds at one energy per second is 7; the tolerance covers the rounding of
    // 180 small frame additions.
    EXPECT_NEAR(Energy->Energy(), 7.0f, 0.02f);
    // Another 3.1 seconds would reach about 10.1, so the exact 10 below shows the cap.
    StepSeconds(3.1);
    EXPECT_FLOAT_EQ(Energy->Energy(), 10.0f);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(CardBarTest, OverspendingIsReportedAndStillApplied) {
    Step();
    Energy->SetEnergy(3.0f);
    Energy->SpendEnergy(5);
    // 3 - 5 is kept as -2: the pool is not clamped at zero.
    EXPECT_FLOAT_EQ(Energy->Energy(), -2.0f);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "Spending too much energy"));
}

TEST_F(CardBarTest, EnergyBarShowsTheShareOfTheMaximum) {
    auto* bar = GameObject::Create("EnergyBar")->AddComponent<EnergyBar>();
    bar->Fill = GameObject::Create("Fill")->AddComponent<Image>();
    Step();
    Energy->SetEnergy(2.5f);
    // Without this the next frame would refill a little and the share would no longer be exactly
    // 2.5 / 10.
    Energy->RechargeRate = 0.0f;
    Step();
    EXPECT_FLOAT_EQ(bar->Fill->FillAmount, 0.25f);
}

TEST_F(CardBarTest, FourSlotsAreDealtFourDifferentCardsThatFadeInBeforeTheyArePlayable) {
    CardPanel* bar = MakeBar();
    Deal(6);
    Step();  // the bar makes its slots; they deal in their first frame
    Step();
    ASSERT_EQ(bar->SlotManagers.size(), 4u);
    EXPECT_EQ(Showing(*bar).size(), 4u);
    for (const auto& slot : bar->SlotManagers) {
        EXPECT_EQ(slot->State, State::Activating);
        // A newly dealt card is drawn dimmed, and in this frame it has not begun to brighten.
        EXPECT_FLOAT_EQ(slot->Button->GetImage()->Color.a, 0.35f);
    }
    // 63 frames, enough for the fade-in to end.
    StepSeconds(1.05);
    for (const auto& slot : bar->SlotManagers) {
        EXPECT_EQ(slot->State, State::Activated);
        EXPECT_TRUE(slot->Button->GetButton()->Interactable);
        EXPECT_FLOAT_EQ(slot->Button->GetImage()->Color.a, 1.0f);
        EXPECT_FLOAT_EQ(slot->Button->CooldownImage->FillAmount, 0.0f);
    }
}

TEST_F(CardBarTest, APlayedCardFadesOutAndItsSlotGetsAnUndealtCardNeverTheSameOne) {
    CardPanel* bar = MakeBar();
    std::vector<Card*> cards = Deal(6);
    Step(2);
    StepSeconds(1.05);
    CardSlotManager* slot = bar->SlotManagers[0].Get();
    Card* played = slot->Card();
    // The cards of the other three slots, taken before the click. They stay on show, so the
    // replacement must be none of them.
    const std::set<Card*> others = [&] {
        std::set<Card*> s = Showing(*bar);
        s.erase(played);
        return s;
    }();
    slot->Button->OnClicked();
    EXPECT_EQ(slot->State, State::Deactivating);
    EXPECT_FALSE(slot->Button->GetButton()->Interactable);
    // Charged within the click, before another frame can refill anything: 10 - 2, the default cost
    // in Deal.
    EXPECT_FLOAT_EQ(Energy->Energy(), 8.0f);
    EXPECT_TRUE(StepUntil([&] { return slot->State != State::Deactivating; }, 90));
    // Refilled in the frame the fade-out ended.
    EXPECT_EQ(slot->State, State::Activating);
    // The slot remembers what it just played. Of six cards three are showing elsewhere and one was
    // played, so two are left to choose from.
    EXPECT_EQ(slot->UsedCard.Get(), played);
    ASSERT_NE(slot->Card(), nullptr);
    EXPECT_NE(slot->Card(), played);
    EXPECT_EQ(others.count(slot->Card()), 0u);
}

TEST_F(CardBarTest, WithExactlyFourCardsTheSlotGetsThePlayedCardBack) {
    CardPanel* bar = MakeBar();
    // Three of the four stay in the other slots, which leaves the played card as the only one to
    // deal.
    Deal(4);
    Step(2);
    StepSeconds(1.05);
    CardSlotManager* slot = bar->SlotManagers[2].Get();
    Card* played = slot->Card();
    slot->Button->OnClicked();
    EXPECT_TRUE(StepUntil([&] { return slot->State == State::Activating; }, 90));
    EXPECT_EQ(slot->Card(), played);
}

TEST_F(CardBarTest, FewerCardsThanSlotsLeaveTheExtraSlotsEmpty) {
    CardPanel* bar = MakeBar();
    Deal(2);
    Step(3);
    EXPECT_EQ(Showing(*bar).size(), 2u);
    int empty = 0;
    for (const auto& slot : bar->SlotManagers) empty += slot->Card() == nullptr ? 1 : 0;
    EXPECT_EQ(empty, 2);
}

TEST_F(CardBarTest, AnUnaffordableCardIsNotTriedAndARefusedOneCostsNothing) {
    CardPanel* bar = MakeBar();
    std::vector<Card*> cards = Deal(4, 6);
    Step(2);
    StepSeconds(1.05);
    // Refilling is stopped so that 5.9 stays short of the cost of 6 over the frames that follow.
    Energy->RechargeRate = 0.0f;
    CardSlotManager* slot = bar->SlotManagers[0].Get();
    // The cast is valid because Deal gives its cards a CountingAbility.
    auto* ability = static_cast<CountingAbility*>(slot->Card()->GetAbility());
    CardItem* item = Items[0];

    Energy->SetEnergy(5.9f);
    Step();
    // The overlay shows the missing share of the cost: 1 - 5.9 / 6 is about 0.017, and it is 0
    // once the card is affordable.
    EXPECT_NEAR(item->EnergyCooldown->FillAmount, 1.0f - 5.9f / 6.0f, 1e-5f);
    slot->Button->OnClicked();
    EXPECT_EQ(ability->Tries, 0);
    EXPECT_FLOAT_EQ(Energy->Energy(), 5.9f);
    EXPECT_TRUE(item->GetComponent<FlashImageEffect>()->Enabled());  // the error flash runs
    EXPECT_EQ(slot->State, State::Activated);

    Energy->SetEnergy(6.0f);
    // With 6 energy the card is affordable, so the ability is tried; its refusal must leave both
    // the energy and the slot as they were.
    ability->Accept = false;
    Step();
    EXPECT_FLOAT_EQ(item->EnergyCooldown->FillAmount, 0.0f);
    slot->Button->OnClicked();
    EXPECT_EQ(ability->Tries, 1);
    EXPECT_FLOAT_EQ(Energy->Energy(), 6.0f);
    EXPECT_EQ(slot->State, State::Activated);

    ability->Accept = true;
    // The same slot can be clicked again because the refusal left it Activated. This time 6 - 6
    // leaves 0, without an overspending error.
    slot->Button->OnClicked();
    EXPECT_FLOAT_EQ(Energy->Energy(), 0.0f);
    EXPECT_EQ(slot->State, State::Deactivating);
    EXPECT_EQ(Log::Count(LogLevel::Error), 0u);
}

TEST_F(CardBarTest, ErrorFlashFadesTwiceAndEndsTransparent) {
    auto* flash = GameObject::Create("Flash")->AddComponent<FlashImageEffect>();
    Image* image = GameObject::Create("Image")->AddComponent<Image>();
    flash->Activate(image);
    Step();
    EXPECT_LT(image->Color.a, 1.0f);
    // 1 + 24 frames in, the flash is still running; 27 more bring it to 52 frames, about 0.87
    // seconds, by which time it has disabled itself.
    StepSeconds(0.4);
    EXPECT_TRUE(flash->Enabled());
    StepSeconds(0.45);
    EXPECT_FALSE(flash->Enabled());
    EXPECT_FLOAT_EQ(image->Color.a, 0.0f);
}

}  // namespace
}  // namespace deckstar::test
