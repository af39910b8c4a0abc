// A battle on a manual clock for the enemy tests: the real layer table and templates, either the
// whole "3_Game" scene or a bare field with an eagle, and helpers to make and inspect tanks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/ClassicGame.h"
#include "enemies/ClassicNPCController.h"
#include "enemies/ClassicNPCSpawn.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "scenes/BattleLayers.h"
#include "scenes/BattleScene.h"
#include "scenes/EnemyTemplates.h"
#include "support/TestEngine.h"

namespace iv::test {

// The battle's art for the animators, without drawing frames nobody looks at.
class ArtOnly : public RenderSystem {
public:
    explicit ArtOnly(Engine& engine) : RenderSystem(engine) {}
    void Render() override {}
};

class EnemyWorld : public ::testing::Test {
protected:
    TestEngine t{7};
    PhysicsWorld& physics = t->AddSystem(std::make_unique<PhysicsWorld>(scenes::BattleLayers()));
    RenderSystem& art = t->AddSystem<RenderSystem>(std::make_unique<ArtOnly>(t.engine()));

    void SetUp() override {
        // The application has run a while before any battle: the first enemy may come at once.
        Run().lastSpawnTime = -1000;
        scenes::RegisterBattleScene(t.engine());
    }

    // The whole battle scene of a level; its spawner switches on 1.5 s in.
    void LoadBattle(int level) {
        Run().currentLevelNumber = level;
        ASSERT_TRUE(t->LoadSceneNow("3_Game"));
    }

    // An empty field with only the eagle inside the border, at the given level's spawn interval.
    void BareField(int level) {
        for (int i = 0; i < 28; ++i) {
            t->Instantiate("Block_Gray", {-13.5f + static_cast<float>(i), 0.5f, 0});
            t->Instantiate("Block_Gray", {-13.5f + static_cast<float>(i), -26.5f, 0});
        }
        for (int i = 0; i < 26; ++i) {
            t->Instantiate("Block_Gray", {-13.5f, -0.5f - static_cast<float>(i), 0});
            t->Instantiate("Block_Gray", {13.5f, -0.5f - static_cast<float>(i), 0});
        }
        Run().currentLevelNumber = level;
        ClassicGame::SetStageForCurrentLevelNumber(Run());
        Battle().spawnInterval = ClassicNPCSpawn::SpawnIntervalFor(level, 1);
        GameObject& gerb = t->CreateObject("Gerb");
        gerb.tag = "Gerb";
        gerb.SetPosition({0, -25, 0});
    }

    // A tank as the spawner makes it; its creation steps run on the next frame.
    ClassicNPCController& MakeTank(const std::string& type, int birth, Vec3 at) {
        GameObject* o = t->Instantiate(scenes::kEnemyTankTemplate, at);
        EXPECT_NE(o, nullptr);
        auto* npc = o->GetComponent<ClassicNPCController>();
        npc->typeNPC = *TypeOfCode(type);
        npc->birthNumber = birth;
        Battle().nowNPCOnTheMap += 1;
        return *npc;
    }

    std::vector<ClassicNPCController*> Tanks() {
        std::vector<ClassicNPCController*> out;
        for (GameObject* o : t->FindGameObjectsWithTag("NPC"))
            if (!o->IsBeingDestroyed())
                if (auto* npc = o->GetComponent<ClassicNPCController>()) out.push_back(npc);
        return out;
    }

    int Layer(const char* name) { return physics.Layers().NameToLayer(name); }
    RunState& Run() { return GameSession::Of(t.engine()).run; }
    BattleState& Battle() { return GameSession::Of(t.engine()).battle; }
};

}  // namespace iv::test
