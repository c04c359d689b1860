// The banner panel against a banner server on loopback: the request it sends, what each answer
// leads to, the time rules with their stored keys, following and closing a banner.

#include "BannerServer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/Json.hpp"
#include "engine/gui/UiButton.hpp"
#include "engine/gui/UiImage.hpp"
#include "engine/gui/UiPanel.hpp"
#include "engine/gui/UiText.hpp"
#include "engine/platform/HeadlessWindow.hpp"
#include "engine/platform/PngFile.hpp"
#include "engine/platform/PreferenceStore.hpp"
#include "engine/platform/SafeFile.hpp"
#include "engine/render/Texture.hpp"
#include "game/crosspromo/KorvaneCrosspromo.hpp"

#include "../ScratchFolder.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Runs the banner component in a headless engine against a loopback HTTP server and checks the
// requests, the panel, the stored keys and the opened addresses. Tests may swap the server's two
// handlers, answer and picture; for the panel tests startGame then builds and activates the tree,
// and settle runs frames until the request stages are over. Instance, banner_server, cookie and
// timeoutMs are static and outlive a test, so the fixture resets them, and a test that starts the
// game again clears Instance first. Times are counted from this fixed moment, which the component
// also gets as its clock.
const DateTime kNow{2026, 12, 23, 15, 30, 0};

// `minutes` before kNow, as the game stores it.
std::string storedMinutesBefore(long minutes) {
    // Everything goes into one count of seconds, so crossing midnight needs no care: 1440 minutes
    // gives 2026/12/22 15:30:00. A negative count gives a time after kNow: -61 gives 16:31:00.
    const std::int64_t seconds = kNow.daysSinceEpoch() * 86400 + kNow.secondOfDay() - minutes * 60;
    return KorvaneCrosspromo::formatTime(DateTime::fromEpoch(0, seconds));
}

std::string pngBytes(const std::filesystem::path& folder, int width, int height) {
    fw::Image image(width, height);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = static_cast<std::uint8_t>(i * 7);
    const std::filesystem::path file = folder / "banner.png";
    fw::PngFile::write(file, image);
    return fw::SafeFile::read(file);
}

// Tests that keep this answer rely on its values: id 7 names banner7.png and the key
// CrossPromoShown7, and with the url present cancel is shown and play hidden.
const char* const kOffer =
    R"({"codigo": "1", "id_banner": "7", "titulo": "Harbour Cranes", "descripcion": "Stack the ships",
        "has_image": "1", "url": "https://example.org/cranes"})";

// Members are built in the order written, so folder must stand before png, and destroyed in
// reverse, so the store and the window go before the engine that points to them. The destructor
// therefore detaches both.
class Crosspromo : public ::testing::Test {
protected:
    std::filesystem::path folder = scratchFolder("crosspromo");
    fw::Engine engine;
    // The engine holds only a bare pointer to it; the unique_ptr lets openStore close the store
    // and open the same file again.
    std::unique_ptr<fw::PreferenceStore> prefs;
    fw::HeadlessWindow window;
    BannerServer server;
    std::string png = pngBytes(folder, 64, 32);
    KorvaneCrosspromo* promo = nullptr;
    fw::GameObject* panel = nullptr;

    Crosspromo() {
        engine.log().setEcho(false);
        openStore();
        window.setSystemLanguage("Spanish");
        engine.setWindow(&window);
        // The first cookie received is kept for good, so one left over from another test would be
        // sent here too.
        HTTPRequest::cookie.reset();
        KorvaneCrosspromo::Instance = nullptr;
        KorvaneCrosspromo::banner_server = server.base();
        KorvaneCrosspromo::gversion = "1.2 beta";
        server.answer = [](const httplib::Request&, httplib::Response& res) {
            res.set_content(kOffer, "application/json");
        };
        server.picture = [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        };
        // Installed long ago unless a test says otherwise.
        prefs->setString("first_install_time", storedMinutesBefore(24 * 60));
    }
    // Clears the objects while their window and store are still attached, then detaches both. The
    // time-out goes back to 20000 ms because one test lowers it to 300.
    ~Crosspromo() override {
        engine.clear();
        engine.setWindow(nullptr);
        engine.setPreferences(nullptr);
        KorvaneCrosspromo::Instance = nullptr;
        KorvaneCrosspromo::banner_server.clear();
        HTTPRequest::timeoutMs = 20000;
    }

    void openStore() {
        engine.setPreferences(nullptr);
        // Closed before the new one is made: the assignment alone would open the file a second
        // time while the first store still held it.
        prefs.reset();
        prefs = std::make_unique<fw::PreferenceStore>(folder / "prefs.sqlite", engine.log());
        engine.setPreferences(prefs.get());
    }

    fw::GameObject& child(fw::GameObject& parent, const std::string& name) {
        fw::GameObject& o = engine.createObject(name);
        o.setParent(&parent);
        return o;
    }

    // The panel as a scene would hold it, and the component wired to it; one start of the game.
    void startGame() {
        // Destroys the tree of an earlier start, so promo, panel and references from part() hold
        // only until the next startGame.
        engine.clear();
        fw::GameObject& root = engine.createObject("Crosspromo");
        // Kept inactive until the component is wired. Its start-up code runs inside the
        // setActive(true) below, before any frame, and already uses the clock and the panel.
        root.setActive(false);
        panel = &child(root, "promoPanel");
        panel->addComponent<fw::UiPanel>().rect = {0, 0, 500, 400};
        fw::GameObject& image = child(*panel, "image");
        image.addComponent<fw::UiImage>().rect = {20, 80, 460, 150};
        fw::GameObject& newInfo = child(*panel, "newInfo");
        // The title hangs under newInfo, not the panel, so it disappears with newInfo and is
        // looked up as newInfo/title.
        fw::GameObject& title = child(newInfo, "title");
        title.addComponent<fw::UiText>();
        fw::GameObject& description = child(*panel, "description");
        description.addComponent<fw::UiText>();
        fw::GameObject& play = child(*panel, "play");
        fw::GameObject& ok = child(*panel, "ok");
        fw::GameObject& cancel = child(*panel, "cancel");
        for (fw::GameObject* button : {&play, &ok, &cancel}) button->addComponent<fw::UiButton>();
        promo = &root.addComponent<KorvaneCrosspromo>();
        promo->gameID = 42;
        promo->clock = [] { return kNow; };
        promo->promoPanel = panel;
        promo->panelTransform = panel;
        promo->promoImage = &image;
        promo->newInfo = &newInfo;
        promo->titleText = &title;
        promo->descriptionText = &description;
        promo->playButton = &play;
        promo->okButton = &ok;
        promo->cancelButton = &cancel;
        // A banner with a description gets 400, one without gets 320, before the height of a
        // missing image is taken off.
        promo->height_with_desc = 400;
        promo->height_without_desc = 320;
        root.setActive(true);
    }

    // Frames until the banner has settled (or five seconds of waiting).
    void settle() {
        // Reaching the limit only ends the loop and fails nothing, so callers check the stage or
        // the panel themselves. At least one frame runs, even when the stage is already settled.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            engine.frame(1.0 / 30);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while ((promo->stage() == "asking" || promo->stage() == "loading picture") &&
                 std::chrono::steady_clock::now() < until);
    }

    fw::GameObject& part(const std::string& path) { return *panel->findChild(path); }
    // Reads the object's own flag, not its parents': a part can count as shown inside a hidden
    // panel.
    bool shown(fw::GameObject& o) { return o.activeSelf(); }
    float panelHeight() { return panel->getComponent<fw::UiPanel>()->rect.height; }
    // The query of the latest impression request.
    std::string impressionQuery() {
        std::string query = "<none>";
        for (const SeenRequest& r : server.requests())
            if (r.path.ends_with("banner_server.php")) query = r.query;
        return query;
    }
};

TEST_F(Crosspromo, AnOfferedBannerIsAskedForFilledFetchedAndShown) {
    startGame();
    EXPECT_FALSE(shown(*panel)) << "hidden until the picture has arrived";
    settle();
    EXPECT_EQ(promo->stage(), "ready");
    EXPECT_TRUE(promo->isReadyToShow);
    EXPECT_TRUE(shown(*panel));
    // Compared as a whole, so the order of the parameters, the empty seen list and the space
    // escaped as %20 are all fixed here.
    EXPECT_EQ(
        impressionQuery(),
        "id_producto=42&accion=impresion&platform=android&version=3&lang=Spanish&seen=&gversion=1.2%20beta"
        "&test=0");
    EXPECT_EQ(server.count("images/banners/banner7.png"), 1u);
    EXPECT_EQ(part("newInfo/title").getComponent<fw::UiText>()->text, "Harbour Cranes");
    EXPECT_EQ(part("description").getComponent<fw::UiText>()->text, "Stack the ships");
    EXPECT_TRUE(shown(part("image")));
    EXPECT_TRUE(shown(part("cancel")));
    EXPECT_FALSE(shown(part("play")));
    EXPECT_FLOAT_EQ(panelHeight(), 400);
    const auto texture = part("image").getComponent<fw::UiImage>()->shownTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 32);
}

// The code is compared as text, so the number 1 passes and 1.5 does not; a body that is no JSON
// object counts as no offer.
TEST_F(Crosspromo, OnlyACodigoOfOneOffersABanner) {
    struct Case {
        const char* body;
        bool offered;
    } cases[] = {
        {R"({"codigo": "1", "id_banner": "7"})", true},
        {R"({"codigo": 1, "id_banner": 7})", true},  // numbers are taken in their text form
        {R"({"codigo": "0", "id_banner": "7"})", false},
        {R"({"codigo": 1.5, "id_banner": "7"})", false},
        {R"({"id_banner": "7"})", false},
        {"<html>Service unavailable</html>", false},
        {"", false},
        {R"(["codigo", "1"])", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // The server goes on counting through the loop, so each case looks only at the increase.
        const std::size_t before = server.count("images/");
        server.answer = [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.body, "text/plain");
        };
        KorvaneCrosspromo::Instance = nullptr;
        startGame();
        settle();
        EXPECT_EQ(server.count("images/") - before, c.offered ? 1u : 0u);
        EXPECT_EQ(shown(*panel), c.offered);
    }
}

TEST_F(Crosspromo, AnIdentifierThatIsNoPlainTokenIsRefusedBeforeItNamesAPicture) {
    // Put into the picture's address, these would climb folders, start a query or fragment, or
    // break the request line; the blank and the empty id fall under the same rule.
    for (const char* id : {"../../etc/passwd", "7?x=1", "7#", "a b", "", "7\r\nHost: evil"}) {
        SCOPED_TRACE(id);
        server.answer = [&](const httplib::Request&, httplib::Response& res) {
            // dump() turns the line break into JSON escapes, so the answer stays valid JSON and
            // the refusal comes from the id itself.
            res.set_content(
                std::string(R"({"codigo": "1", "id_banner": )") + fw::Json::string(id).dump() + "}",
                "application/json");
        };
        KorvaneCrosspromo::Instance = nullptr;
        engine.log().clear();
        startGame();
        settle();
        EXPECT_EQ(server.count("images/"), 0u);
        EXPECT_EQ(promo->id_banner, "");
        EXPECT_FALSE(shown(*panel));
        bool warned = false;
        for (const fw::LogLine& line : engine.log().lines())
            warned |= line.level == fw::LogLevel::Warning &&
                      line.text.find("not a plain token") != std::string::npos;
        EXPECT_TRUE(warned);
    }
}

TEST_F(Crosspromo, AServerThatDoesNotAnswerInTimeShowsNothing) {
    // The answer is held back for 1500 ms, so the request gives up long before it exists.
    HTTPRequest::timeoutMs = 300;
    server.answer = [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        res.set_content(kOffer, "application/json");
    };
    startGame();
    // A frame that waited for the request would last about the 300 ms time-out and miss the 250 ms
    // limit.
    const auto begun = std::chrono::steady_clock::now();
    engine.frame(1.0 / 30);
    // The frame does not wait on the server.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::milliseconds(250));
    EXPECT_EQ(promo->stage(), "asking");
    settle();
    EXPECT_EQ(promo->stage(), "none");
    EXPECT_FALSE(shown(*panel));
    EXPECT_EQ(server.count("images/"), 0u);
}

TEST_F(Crosspromo, WithoutAServerAddressNothingIsAsked) {
    KorvaneCrosspromo::banner_server.clear();
    startGame();
    settle();
    EXPECT_EQ(promo->stage(), "none");
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(Crosspromo, TheFirstCookieGoesWithEveryLaterRequestAndIsNeverReplaced) {
    int answers = 0;
    server.answer = [&](const httplib::Request&, httplib::Response& res) {
        ++answers;
        // The second answer sets a cookie and the third tries another: requests 1 and 2 go
        // without, 3 and 4 carry the first one, sent back whole with its path part.
        if (answers == 2) res.set_header("Set-Cookie", "sid=first; path=/");
        if (answers == 3) res.set_header("Set-Cookie", "sid=second");
        res.set_content("{}", "application/json");
    };
    const std::string url = server.base() + "banner_server.php";
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(HTTPRequest::getResponse(url));
    const std::vector<SeenRequest> seen = server.requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].cookie, "");
    EXPECT_EQ(seen[1].cookie, "") << "no cookie before an answer set one";
    EXPECT_EQ(seen[2].cookie, "sid=first; path=/");
    EXPECT_EQ(seen[3].cookie, "sid=first; path=/");
}

TEST_F(Crosspromo, ATextRequestThatFailsIsAbsent) {
    // A status of 500 must drop the cookie along with the text; otherwise sid=broken would take
    // the place of the first cookie for good.
    server.answer = [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_header("Set-Cookie", "sid=broken");
        res.set_content("oops", "text/plain");
    };
    EXPECT_FALSE(HTTPRequest::getResponse(server.base() + "banner_server.php"));
    EXPECT_FALSE(HTTPRequest::cookie);
    EXPECT_FALSE(HTTPRequest::getResponse("http://127.0.0.1:1/nothing-listens-here"));
    EXPECT_FALSE(HTTPRequest::getResponse("file:///etc/hostname")) << "only http and https are spoken";
}

TEST_F(Crosspromo, ThePictureIsTriedThreeTimes) {
    // With a limit of three, 0, 1 and 2 failures take 1, 2 and 3 attempts and succeed; 3 and 5
    // both stop after 3 without a result.
    for (int failures : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(failures);
        int calls = 0;
        server.picture = [&](const httplib::Request&, httplib::Response& res) {
            if (++calls <= failures) {
                // Odd calls fail with 503 and even ones with 404, so both statuses must lead to
                // another try.
                res.status = calls % 2 ? 503 : 404;
                return;
            }
            res.set_content(png, "image/png");
        };
        HTTPRequest::BytesRequest request(server.base() + "images/banners/banner7.png");
        request.wait();
        EXPECT_EQ(request.attempts(), std::min(failures + 1, 3));
        ASSERT_EQ(request.result().has_value(), failures < 3);
        if (request.result()) {
            EXPECT_EQ(std::string(request.result()->begin(), request.result()->end()), png);
        }
    }
}

TEST_F(Crosspromo, ThePictureFollowsTwoRedirectionsButNotThree) {
    server.picture = [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(png, "image/png");
    };
    EXPECT_TRUE(HTTPRequest::getResponseBytes(server.base() + "moved/1"));  // two hops
    // One hop more than moved/1, three in all, gives no bytes.
    EXPECT_FALSE(HTTPRequest::getResponseBytes(server.base() + "moved/2"));
}

TEST_F(Crosspromo, APictureDownloadThatFailsLeavesThePanelHidden) {
    server.picture = [](const httplib::Request&, httplib::Response& res) { res.status = 500; };
    startGame();
    settle();
    EXPECT_EQ(server.count("images/"), 3u);
    EXPECT_FALSE(promo->isReadyToShow);
    // Even a direct call leaves the panel hidden while no picture is ready.
    promo->showPanel();
    EXPECT_FALSE(shown(*panel));
}

TEST_F(Crosspromo, BodiesArriveInReadsOfAtMost32768Bytes) {
    std::string big(200000, '\0');
    // 31 is odd, so the pattern passes through all 256 byte values, zero included, and a body cut
    // at a zero byte would not compare equal.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    server.picture = [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "image/png");
    };
    fw::HttpGet get;
    get.url = server.base() + "images/banners/big.png";
    fw::HttpTransfer transfer(get);
    transfer.wait();
    ASSERT_TRUE(transfer.response().completed);
    EXPECT_EQ(transfer.response().body, big);
    EXPECT_LE(transfer.response().largestRead, 32768u);
    // At least 7, as the network may hand over smaller pieces: 200000 / 32768 is about 6.1.
    EXPECT_GE(transfer.response().reads, 7u);  // 200000 / 32768 rounded up

    std::istringstream stream(big);
    const std::vector<std::uint8_t> read = HTTPRequest::ReadFully(stream);
    EXPECT_EQ(std::string(read.begin(), read.end()), big);
}

TEST_F(Crosspromo, TheTimeRulesCountWholeMinutes) {
    // After a showing more than 60 minutes must pass: 60 is refused, 61 allowed. After the install
    // 120 are enough: 119 is refused. A showing time in the future counts by its distance, so -60
    // is refused and -61 allowed.
    struct Case {
        long sinceShown;  // minutes; -1: never shown
        long sinceInstall;
        bool allowed;
    } cases[] = {
        {-1, 24 * 60, true},   {60, 24 * 60, false}, {61, 24 * 60, true},
        {59, 24 * 60, false},  {-1, 119, false},     {-1, 120, true},
        {61, 119, false},      {-61, 24 * 60, true},  // a clock set back
        {-60, 24 * 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.sinceShown << " min since shown, " << c.sinceInstall << " since install");
        if (c.sinceShown == -1)
            prefs->deleteKey("CrossPromoShown-lasttime");
        else
            prefs->setString("CrossPromoShown-lasttime", storedMinutesBefore(c.sinceShown));
        prefs->setString("first_install_time", storedMinutesBefore(c.sinceInstall));
        KorvaneCrosspromo::Instance = nullptr;
        const std::size_t before = server.count("images/");
        startGame();
        // Checks the rule alone before any frame, then its effect: the picture is fetched only
        // when the rule allows it.
        EXPECT_EQ(promo->CanSeePromoTimeRestriction(), c.allowed);
        settle();
        EXPECT_EQ(server.count("images/") - before, c.allowed ? 1u : 0u);
    }
}

TEST_F(Crosspromo, TheFirstStartIsWrittenDownAndShowsNoBanner) {
    // Without the key this is a first start: the install is 0 minutes old, short of the 120 a
    // banner needs.
    prefs->deleteKey("first_install_time");
    startGame();
    EXPECT_EQ(prefs->getString("first_install_time"), "2026/12/23 15:30:00");
    settle();
    EXPECT_EQ(server.count("banner_server.php"), 1u) << "the server is still asked";
    EXPECT_EQ(server.count("images/"), 0u);
    EXPECT_FALSE(shown(*panel));
    // A stored install time is read back, not overwritten.
    KorvaneCrosspromo::Instance = nullptr;
    startGame();
    EXPECT_EQ(prefs->getString("first_install_time"), "2026/12/23 15:30:00");
    EXPECT_EQ(promo->install_start_time, kNow);
}

TEST_F(Crosspromo, AFollowedBannerOpensTheBrowserAndIsSentBackAsSeen) {
    startGame();
    settle();
    ASSERT_TRUE(shown(*panel));
    part("ok").getComponent<fw::UiButton>()->click();
    EXPECT_FALSE(shown(*panel));
    EXPECT_FALSE(promo->isReadyToShow);
    ASSERT_EQ(window.openedURLs().size(), 1u);
    // Unlike the impression, the click address names the banner, says accion=click and has no seen
    // list.
    EXPECT_EQ(window.openedURLs()[0], server.base() +
                                          "banner_server.php?id_banner=7&id_producto=42&accion=click&"
                                          "platform=android&version=3&lang=Spanish"
                                          "&gversion=1.2%20beta&test=0");
    // A follow leaves three records: a flag under the banner's own id, the list sent as seen, and
    // the time the 60 minute rule counts from.
    EXPECT_EQ(prefs->getInt("CrossPromoShown7"), 1);
    EXPECT_EQ(prefs->getString("CrossPromoBannersSeen"), "7");
    EXPECT_EQ(prefs->getString("CrossPromoShown-lasttime"), "2026/12/23 15:30:00");

    // Two hours on, the next start: the followed banner is named and its picture not fetched again.
    prefs->setString("CrossPromoShown-lasttime", storedMinutesBefore(120));
    openStore();  // what was stored survived the "restart"
    KorvaneCrosspromo::Instance = nullptr;
    startGame();
    settle();
    EXPECT_NE(impressionQuery().find("&seen=7&"), std::string::npos) << impressionQuery();
    EXPECT_EQ(server.count("images/"), 1u);
    EXPECT_FALSE(shown(*panel));

    // Another banner followed joins the list after a comma (percent-encoded in the query).
    server.answer = [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"codigo": "1", "id_banner": "b-9", "titulo": "", "url": ""})",
                        "application/json");
    };
    // The second start showed no banner, so the time stored 120 minutes back still stands and the
    // rule lets this one through.
    KorvaneCrosspromo::Instance = nullptr;
    startGame();
    settle();
    ASSERT_TRUE(shown(*panel));
    promo->buttonOKClicked();
    EXPECT_EQ(prefs->getString("CrossPromoBannersSeen"), "7,b-9");
    EXPECT_EQ(window.openedURLs().size(), 1u) << "a banner without an address opens no browser";
    prefs->setString("CrossPromoShown-lasttime", storedMinutesBefore(120));
    KorvaneCrosspromo::Instance = nullptr;
    startGame();
    settle();
    EXPECT_NE(impressionQuery().find("&seen=7%2Cb-9&"), std::string::npos) << impressionQuery();
}

TEST_F(Crosspromo, ThePanelFitsWhatTheBannerHas) {
    // A missing image takes its own 150 off the height, so the third case gives 320 - 150 = 170.
    // Only the cases with a url show cancel.
    struct Case {
        const char* body;
        bool cancel, image, title, description;
        float height;
    } cases[] = {
        {R"({"codigo":"1","id_banner":"1","titulo":"T","descripcion":"D","has_image":"1","url":"u"})", true,
         true, true, true, 400},
        {R"({"codigo":"1","id_banner":"2","titulo":"T","has_image":"1","url":"u"})", true, true, true, false,
         320},
        {R"({"codigo":"1","id_banner":"3","titulo":"T","has_image":"0"})", false, false, true, false,
         320 - 150},
        {R"({"codigo":"1","id_banner":"4","descripcion":"D","has_image":1})", false, true, false, true, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server.answer = [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(c.body, "text/plain");
        };
        KorvaneCrosspromo::Instance = nullptr;
        startGame();
        settle();
        ASSERT_TRUE(shown(*panel)) << "the picture is fetched even without has_image";
        EXPECT_EQ(shown(part("cancel")), c.cancel);
        EXPECT_EQ(shown(part("image")), c.image);
        EXPECT_EQ(shown(part("newInfo")), c.title);
        EXPECT_EQ(shown(part("description")), c.description);
        EXPECT_FLOAT_EQ(panelHeight(), c.height);
        promo->buttonCancelClicked();
        EXPECT_FALSE(shown(*panel));
        EXPECT_EQ(prefs->getString("CrossPromoShown-lasttime"), "2026/12/23 15:30:00");
        // Closing stored the showing time, which would make the time rule refuse the next case's
        // banner.
        prefs->deleteKey("CrossPromoShown-lasttime");
    }
}

TEST_F(Crosspromo, ASecondPanelInALaterSceneRemovesItself) {
    startGame();
    KorvaneCrosspromo* first = promo;
    // Left unwired: it has to notice the first component and remove itself without needing any
    // panel field.
    fw::GameObject& other = engine.createObject("second");
    other.addComponent<KorvaneCrosspromo>();
    // The removal is done by the end of this frame; other then refers to nothing, so the check
    // goes by name.
    engine.frame(1.0 / 30);
    EXPECT_EQ(KorvaneCrosspromo::Instance, first);
    EXPECT_EQ(engine.find("second"), nullptr);
}

// A body that never ends, in chunks of 64 KiB, until the client hangs up.
void endless(httplib::Response& res, const char* type) {
    // write returns false once the client has closed the connection, and passing that on ends the
    // response.
    res.set_chunked_content_provider(type, [](std::size_t, httplib::DataSink& sink) {
        static const std::string piece(65536, ' ');
        return sink.write(piece.data(), piece.size());
    });
}

// Counts matches instead of stopping at one, so a test can demand exactly one and catch a warning
// repeated on each frame or try.
int warnings(const fw::Engine& engine, const std::string& part) {
    int n = 0;
    for (const fw::LogLine& line : engine.log().lines())
        n += line.level == fw::LogLevel::Warning && line.text.find(part) != std::string::npos;
    return n;
}

TEST_F(Crosspromo, AnEndlessAnswerIsCutOffAtItsCapWithOneWarning) {
    server.answer = [](const httplib::Request&, httplib::Response& res) { endless(res, "application/json"); };
    const auto began = std::chrono::steady_clock::now();
    startGame();
    settle();
    // 4 s is below the 5 s at which settle gives up, so the loop ended by the cut and not by
    // waiting.
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(4)) << "not a time-out";
    EXPECT_EQ(promo->stage(), "none");
    EXPECT_EQ(server.count("images/"), 0u);
    EXPECT_EQ(warnings(engine, "the banner answer is longer than 65536 bytes"), 1);
    EXPECT_FALSE(shown(*panel));
}

TEST_F(Crosspromo, APictureLongerThanItsCapIsCutOffOnceAndNotTriedAgain) {
    // The endless body comes in chunks with no length given ahead; the other announces 3 << 20 =
    // 3145728 bytes, above the 2097152 cap. Both must end the same way.
    struct Case {
        const char* name;
        std::function<void(httplib::Response&)> send;
    } cases[] = {
        {"endless", [](httplib::Response& res) { endless(res, "image/png"); }},
        {"announced",
         [](httplib::Response& res) { res.set_content(std::string(3 << 20, 'p'), "image/png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.count("images/");
        engine.log().clear();
        server.picture = [&](const httplib::Request&, httplib::Response& res) { c.send(res); };
        KorvaneCrosspromo::Instance = nullptr;
        startGame();
        settle();
        EXPECT_EQ(server.count("images/") - before, 1u) << "the same picture would be as long again";
        EXPECT_EQ(warnings(engine, "the banner picture is longer than 2097152 bytes"), 1);
        EXPECT_FALSE(promo->isReadyToShow);
        EXPECT_FALSE(shown(*panel));
    }
}

TEST_F(Crosspromo, APictureLargerThanThePanelNeedsIsRefusedBeforeItIsDecoded) {
    // What a 16000 x 16000 picture says of itself in its first bytes; its pixels never matter.
    std::string big = png;
    // Writes v as four bytes, highest first, as PNG stores its numbers: 16000 becomes 00 00 3E 80.
    const auto put = [&](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) big[at + k] = static_cast<char>(v >> (24 - 8 * k));
    };
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so the width
    // stands at 16 and the height at 20. The chunk's checksum no longer matches, so the size must
    // be refused before a decoder looks at it.
    put(16, 16000);
    put(20, 16000);
    server.picture = [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(big, "image/png");
    };
    startGame();
    settle();
    EXPECT_EQ(warnings(engine, "the picture is 16000 x 16000 pixels, more than the 2048 a side it may have"),
              1);
    EXPECT_FALSE(promo->isReadyToShow);
    EXPECT_FALSE(shown(*panel));
}

}  // namespace
