#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"

namespace deckstar {
class Card;
class Ability;
}

namespace deckstar::test {

// A headless engine at 60 frames per second on a small content folder of its own: the ten
// cards (each with its energy cost; RestoreShield and TeleportShip with their abilities), a
// defaults holder owning and dealing DefaultCards, and the card text catalogue. The backend
// hub gets a transport that never answers, so no login ever completes.
class CardsFixture : public ::testing::Test {
protected:
    static constexpr int FramesPerSecond = 60;

    void SetUp() override;
    void TearDown() override;

    void Step(int frames = 1);
    void StepSeconds(double seconds) { Step(static_cast<int>(seconds * FramesPerSecond + 0.5)); }
    static std::vector<std::string> Warnings();
    // Steps until done() holds, at most maxFrames; false when it never did.
    template <class F>
    bool StepUntil(F done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // A live card made in code, with an ability of type A on its object.
    template <class A>
    Card* MakeCard(const std::string& name, int cost = 2);

    // Default cards and deck written into the content before the engine starts.
    std::vector<std::string> DefaultCards = {"HomingShot", "IncreaseFireRate", "RestoreShield", "Missile",
                                             "DeflectBullet", "TeleportShip"};
    std::string Folder;
    std::unique_ptr<Engine> GameEngine;

private:
    void WriteContent();
};

}  // namespace deckstar::test

#include "cards/Card.h"
#include "platform/core/GameObject.h"

namespace deckstar::test {

template <class A>
Card* CardsFixture::MakeCard(const std::string& name, int cost) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<A>();
    Card* card = object->AddComponent<Card>();
    card->EnergyCost = cost;
    return card;
}

}  // namespace deckstar::test
