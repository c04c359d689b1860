// The tapped pieces wear their era models, and the parts the pieces move are the ones drawn: tapped
// through the picker, a light shows the face of its state with the flare on the lamp that face
// lights, a crossing's arms come down across both lanes of its road and stand up again when it
// reopens, and a paying bank's coin turns.

#include "PiecesFixture.hpp"

#include "engine/render/Animation.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "game/level/Bank.hpp"
#include "game/level/Barrier.hpp"
#include "game/level/Semaforo.hpp"

#include <algorithm>
#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

// The colour `picture` shows at `local`, a point of the first part of a renderer's mesh (the part
// its first material paints), found through that part's texture coordinates.
Rgb colourOnFirstPart(const fw::Mesh& mesh, const fw::Texture& picture, fw::Vec3 local) {
    const auto [first, count] = mesh.submesh(0);
    EXPECT_GE(count, 3u);
    if (count < 3 || mesh.uvs.size() != mesh.positions.size()) return {0, 0, 0};
    const std::uint32_t i0 = mesh.indices[first], i1 = mesh.indices[first + 1], i2 = mesh.indices[first + 2];
    const fw::Vec3 p0 = mesh.positions[i0], e1 = mesh.positions[i1] - p0, e2 = mesh.positions[i2] - p0;
    const fw::Vec3 d = local - p0;
    // The face is upright and flat in x and y: the point in the triangle's own coordinates.
    const float det = e1.x * e2.y - e1.y * e2.x;
    EXPECT_GT(std::abs(det), 1e-6f);
    const float a = (d.x * e2.y - d.y * e2.x) / det, b = (e1.x * d.y - e1.y * d.x) / det;
    const fw::Vec2 uv = mesh.uvs[i0] + a * (mesh.uvs[i1] - mesh.uvs[i0]) + b * (mesh.uvs[i2] - mesh.uvs[i0]);
    EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << uv.x << " " << uv.y;
    const int x = std::clamp(static_cast<int>(uv.x * picture.width()), 0, picture.width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * picture.height()), 0, picture.height() - 1);
    const std::uint8_t* px = picture.pixel(x, y);
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f};
}

TEST_F(PiecesTest, ATappedLightShowsItsRedFaceWithTheFlareRaisedOntoTheLitLampAndTurnsGreenAgain) {
    camera({0, 0, 0});
    running();
    fw::GameObject& light = piece("Semaforo", "light", {0, 0, 0}, 30);
    frame();
    Semaforo& semaforo = *light.findChild("Traffic_light_01")->getComponent<Semaforo>();
    fw::MeshRenderer& face = *semaforo.getComponent<fw::MeshRenderer>();
    ASSERT_TRUE(face.meshData);
    ASSERT_GE(face.meshData->submeshCount(), 2) << "the face and the housing";
    ASSERT_FALSE(semaforo.textRojo.empty());
    ASSERT_FALSE(semaforo.textGreen.empty());
    ASSERT_NE(semaforo.textRojo, semaforo.textGreen);
    fw::GameObject& flare = *light.findChild("Traffic_light_01/light_flare");
    const fw::MeshRenderer& flareLook = *flare.getComponent<fw::MeshRenderer>();
    ASSERT_TRUE(flareLook.meshData && !flareLook.meshData->positions.empty());
    const float greenHeight = flare.position().y;

    // What the face shows where the flare stands, and `below` lower down the face.
    const auto faceAt = [&](float below = 0) {
        const std::shared_ptr<const fw::Texture> picture = textures.load(face.material.texture("_MainTex"));
        EXPECT_TRUE(picture);
        if (!picture) return Rgb{0, 0, 0};
        return colourOnFirstPart(*face.meshData, *picture, flare.localPosition() - fw::Vec3(0, below, 0));
    };
    // Bright, and that colour the strongest of the three.
    const auto lit = [](Rgb c, float Rgb::*channel) {
        return c.*channel > 0.7f && c.*channel >= std::max({c.r, c.g, c.b});
    };

    EXPECT_EQ(face.material.texture("_MainTex"), semaforo.textGreen);
    EXPECT_TRUE(lit(faceAt(), &Rgb::g)) << "green at first, the flare on the green lamp";

    ASSERT_TRUE(tap(light));
    ASSERT_EQ(semaforo.estado, semaforo.SEMAFORO_ROJO);
    EXPECT_EQ(face.material.texture("_MainTex"), semaforo.textRojo);
    EXPECT_NEAR(flare.position().y, greenHeight + 2.4f, 1e-4f);
    EXPECT_EQ(flareLook.material.color("_TintColor"), (fw::Color{1, 0, 0, 1}));
    const Rgb red = faceAt();
    EXPECT_TRUE(lit(red, &Rgb::r)) << red.r << " " << red.g << " " << red.b;
    EXPECT_GT(red.r, 3 * std::max(red.g, red.b));
    const Rgb unlit = faceAt(2.4f);  // where the flare stood while green
    EXPECT_LT(std::max({unlit.r, unlit.g, unlit.b}), 0.35f) << "the green lamp is dark while red";

    runUntil([&] { return semaforo.estado == semaforo.SEMAFORO_VERDE; }, 400);
    ASSERT_EQ(semaforo.estado, semaforo.SEMAFORO_VERDE);
    EXPECT_EQ(face.material.texture("_MainTex"), semaforo.textGreen);
    EXPECT_NEAR(flare.position().y, greenHeight, 1e-4f);
    EXPECT_EQ(flareLook.material.color("_TintColor"), (fw::Color{0, 1, 0, 1}));
    const Rgb green = faceAt();
    EXPECT_TRUE(lit(green, &Rgb::g)) << green.r << " " << green.g << " " << green.b;
    EXPECT_GT(green.g, 3 * green.r);
    const Rgb dark = faceAt(-2.4f);  // the red lamp above
    EXPECT_LT(std::max({dark.r, dark.g, dark.b}), 0.35f) << "the red lamp is dark while green";
}

TEST_F(PiecesTest, ATappedCrossingsArmsComeDownAcrossBothLanesOfItsRoadAndStandUpWhenItReopens) {
    camera({0, 0, 0});
    running();
    fw::GameObject& road = piece("Road_01", "road", {0, 0, 0}, 90);
    fw::GameObject& crossing = piece("Barrier", "crossing", {0, 0, 0}, 90);
    Barrier& barrier = *crossing.getComponent<Barrier>();
    barrier.tramo1 = &road;
    frame();
    // A straight road runs along its piece's x; cars keep to lanes 2.2 either side of its middle.
    const fw::Vec3 along = road.rotation() * fw::Vec3(1, 0, 0);
    const fw::Vec3 across = glm::normalize(glm::cross(fw::Vec3(0, 1, 0), along));
    const float lane = 2.2f;

    struct Arm {
        fw::GameObject* object;
        float reach;  // how far the drawn arm reaches along its own x
    };
    std::vector<Arm> arms;
    for (const char* path : {"dummy_01/barrier", "dummy_02/barrier"}) {
        fw::GameObject* object = crossing.findChild(path);
        ASSERT_TRUE(object) << path;
        const fw::MeshRenderer* drawn = object->getComponent<fw::MeshRenderer>();
        ASSERT_TRUE(drawn && drawn->meshData) << path << ": the part the clips move is the one drawn";
        float reach = 0;
        for (fw::Vec3 p : drawn->meshData->positions) reach = std::max(reach, p.x);
        arms.push_back({object, reach});
    }
    const auto settle = [&](const char* clip) {
        runUntil(
            [&] {
                return std::none_of(arms.begin(), arms.end(), [&](const Arm& a) {
                    return a.object->getComponent<fw::Animation>()->isPlaying(clip);
                });
            },
            200);
    };
    const auto standingUp = [&](const Arm& arm) {
        const fw::Vec3 direction = arm.object->rotation() * fw::Vec3(1, 0, 0);
        return direction.y > 0.9f;
    };
    for (const Arm& arm : arms) EXPECT_TRUE(standingUp(arm)) << "open at first";

    ASSERT_TRUE(tap(crossing));
    ASSERT_EQ(barrier.estado, barrier.BARRIER_CLOSED);
    settle("barrier_down");
    for (const Arm& arm : arms) {
        SCOPED_TRACE(arm.object->parent()->name());
        const fw::Vec3 direction = arm.object->rotation() * fw::Vec3(1, 0, 0);
        EXPECT_NEAR(direction.y, 0, 0.02f) << "level";
        EXPECT_NEAR(glm::dot(direction, along), 0, 0.02f) << "square across the road";
        const fw::Vec3 pivot = arm.object->position();
        const fw::Vec3 tip(arm.object->localToWorld() * fw::Vec4(arm.reach, 0, 0, 1));
        const float from = glm::dot(pivot - road.position(), across),
                    to = glm::dot(tip - road.position(), across);
        EXPECT_GT(std::abs(from), lane) << "the post stands beside the lanes";
        EXPECT_GT(-from * to / std::abs(from), lane) << "the arm reaches past the far lane";
    }

    runUntil([&] { return barrier.estado == barrier.BARRIER_OPEN; }, 400);
    ASSERT_EQ(barrier.estado, barrier.BARRIER_OPEN);
    settle("barrier_up");
    for (const Arm& arm : arms) EXPECT_TRUE(standingUp(arm)) << arm.object->parent()->name();
}

TEST_F(PiecesTest, APayingBanksCoinTurnsAboutTheUpright) {
    Bank& bank = *onALine("Bank", "bank").getComponent<Bank>();
    frame();
    TrainMovement& train = vehicle("locomotive", "train", {-40, 0, 0}, 0, bank.trainColor);
    runUntil([&] { return bank.train && train.vel_act == 0; }, 1000);
    ASSERT_EQ(train.vel_act, 0);
    frame();  // the bank pays from the physics step after the one the train came to rest in
    ASSERT_TRUE(bank.coins && bank.coins->activeInHierarchy());
    const fw::MeshRenderer* drawn = bank.coins->getComponent<fw::MeshRenderer>();
    ASSERT_TRUE(drawn && drawn->meshData && !drawn->meshData->positions.empty());

    const fw::Vec3 before = bank.coins->rotation() * fw::Vec3(0, 0, 1);
    frames(5);
    ASSERT_TRUE(bank.coins->activeInHierarchy());
    const fw::Vec3 after = bank.coins->rotation() * fw::Vec3(0, 0, 1);
    EXPECT_NEAR((bank.coins->rotation() * fw::Vec3(0, 1, 0)).y, 1, 1e-3f) << "it stays upright";
    const float turned = std::acos(std::clamp(glm::dot(before, after), -1.0f, 1.0f)) * 180 / 3.14159265f;
    EXPECT_GT(turned, 10) << "a tenth of a second of paying";
}

}  // namespace
